#include "platform/output_buffer.hpp"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace brenvik {

void openOutput(OutputBuffer& out, int fd, std::size_t capacity) {
  out.fd = fd;
  out.captured = nullptr;
  out.data = std::make_unique<char[]>(capacity);
  out.used = 0;
  out.capacity = capacity;
  out.failed = false;
}

void openCapturedOutput(OutputBuffer& out, std::string& sink, std::size_t capacity) {
  openOutput(out, -1, capacity);
  out.captured = &sink;
}

bool flushOutput(OutputBuffer& out) {
  const char* p = out.data.get();
  std::size_t left = out.used;
  out.used = 0;
  if (out.failed) return false;
  if (out.captured) {
    out.captured->append(p, left);
    return true;
  }
  while (left > 0) {
    ssize_t written = ::write(out.fd, p, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      out.failed = true;
      return false;
    }
    p += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

void putText(OutputBuffer& out, std::string_view text) {
  while (!text.empty()) {
    if (out.used == out.capacity) flushOutput(out);
    std::size_t n = std::min(text.size(), out.capacity - out.used);
    std::memcpy(out.data.get() + out.used, text.data(), n);
    out.used += n;
    text.remove_prefix(n);
  }
}

} // namespace brenvik
