#include "tour/text_file.hpp"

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

} // namespace

bool readTextFile(const std::string& fileName, std::string& text) {
  FileDescriptor file{::open(fileName.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return false;
  struct stat info;
  if (::fstat(file.fd, &info) != 0 || S_ISDIR(info.st_mode)) return false;
  text.clear();
  char block[1 << 16];
  for (;;) {
    ssize_t got = ::read(file.fd, block, sizeof block);
    if (got < 0) return false;
    if (got == 0) return true;
    text.append(block, static_cast<std::size_t>(got));
  }
}

} // namespace brenvik
