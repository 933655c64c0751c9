#include "platform/piece_reader.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brenvik {

PieceReader::~PieceReader() {
  if (fd >= 0) ::close(fd);
}

bool openPieceFile(PieceReader& reader, const char* path) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reader.error = errno;
    return false;
  }
  struct stat info;
  const bool statted = ::fstat(fd, &info) == 0;
  if (!statted || S_ISDIR(info.st_mode)) {
    reader.error = statted ? EISDIR : errno;
    ::close(fd);
    return false;
  }
  reader.fd = fd;
  reader.owned = std::make_unique<char[]>(READ_BLOCK_SIZE);
  reader.block = reader.owned.get();
  reader.begin = reader.end = 0;
  reader.capacity = READ_BLOCK_SIZE;
  reader.atEnd = false;
  reader.error = 0;
  return true;
}

void openPieceMemory(PieceReader& reader, std::string_view bytes) {
  reader.fd = -1;
  reader.owned.reset();
  // Memory pieces are only ever read, never moved; the cast lets one record serve both sources. An
  // empty view may have no address at all, which the byte searches must never be given.
  static char nothing[1] = {};
  reader.block = bytes.empty() ? nothing : const_cast<char*>(bytes.data());
  reader.begin = 0;
  reader.end = reader.capacity = bytes.size();
  reader.atEnd = true;
  reader.error = 0;
}

// Moves the unread rest to the front of the block and appends what the file has next.
static bool refill(PieceReader& reader) {
  std::size_t rest = reader.end - reader.begin;
  std::memmove(reader.block, reader.block + reader.begin, rest);
  reader.begin = 0;
  reader.end = rest;
  for (;;) {
    ssize_t got = ::read(reader.fd, reader.block + reader.end, reader.capacity - reader.end);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reader.error = errno;
      return false;
    }
    if (got == 0) reader.atEnd = true;
    reader.end += static_cast<std::size_t>(got);
    return true;
  }
}

PieceRead nextPiece(PieceReader& reader, std::size_t bufferSize, std::string_view& piece) {
  const std::size_t limit = bufferSize - 1;
  std::size_t length;
  for (;;) {
    const char* start = reader.block + reader.begin;
    std::size_t available = reader.end - reader.begin;
    std::size_t look = available < limit ? available : limit;
    if (const void* newline = std::memchr(start, '\n', look)) {
      length = static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1;
      break;
    }
    if (available >= limit) {
      length = limit;
      break;
    }
    if (reader.atEnd) {
      if (available == 0) return PieceRead::end;
      length = available;
      break;
    }
    if (!refill(reader)) return PieceRead::failed;
  }
  const char* start = reader.block + reader.begin;
  reader.begin += length;
  if (const void* nul = std::memchr(start, '\0', length))
    length = static_cast<std::size_t>(static_cast<const char*>(nul) - start);
  piece = std::string_view(start, length);
  return PieceRead::piece;
}

bool readRest(PieceReader& reader, std::string& text) {
  for (;;) {
    text.append(reader.block + reader.begin, reader.end - reader.begin);
    reader.begin = reader.end;
    if (reader.atEnd) return true;
    if (!refill(reader)) return false;
  }
}

} // namespace brenvik
