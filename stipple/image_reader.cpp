#include "stipple/image_reader.hpp"

#include "format/decimal_text.hpp"
#include "stipple/image_formats.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brenvik {

namespace {

struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

bool startsWith(std::string_view bytes, std::string_view magic) {
  return bytes.substr(0, magic.size()) == magic;
}

} // namespace

std::string tooLargeMessage(std::uint64_t width, std::uint64_t height, std::uint64_t mostPixels) {
  char number[32];
  std::string message = "too large (";
  message.append(number, writeInteger(number, static_cast<std::int64_t>(width)));
  message += " x ";
  message.append(number, writeInteger(number, static_cast<std::int64_t>(height)));
  message += " pixels; at most ";
  message.append(number, writeInteger(number, static_cast<std::int64_t>(mostPixels)));
  message += ")";
  return message;
}

Failure decodeImage(std::string_view bytes, std::uint64_t mostPixels, GreyImage& image) {
  if (bytes.empty()) return "empty file";
  if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) return decodePng(bytes, mostPixels, image);
  if (startsWith(bytes, "\xff\xd8\xff")) return decodeJpeg(bytes, mostPixels, image);
  if (bytes.size() >= 2 && bytes[0] == 'P' &&
      (bytes[1] == '2' || bytes[1] == '3' || bytes[1] == '5' || bytes[1] == '6'))
    return decodePnm(bytes, mostPixels, image);
  return "not a PNG, JPEG, PGM or PPM image";
}

Failure readImageFile(const std::string& path, std::uint64_t mostPixels, GreyImage& image) {
  FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return "cannot open the file";
  struct stat info;
  if (::fstat(file.fd, &info) != 0 || S_ISDIR(info.st_mode)) return "cannot read the file";
  std::string bytes;
  if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char block[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.fd, block, sizeof block);
    if (got < 0) return "cannot read the file";
    if (got == 0) break;
    bytes.append(block, static_cast<std::size_t>(got));
  }
  return decodeImage(bytes, mostPixels, image);
}

} // namespace brenvik
