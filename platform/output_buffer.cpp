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

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A write that takes nothing from a non-empty buffer would never end: say so as a failed device.
    if (written <= 0) return written < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

bool flushOutput(OutputBuffer& out) {
  const std::string_view bytes(out.data.get(), out.used);
  out.used = 0;
  if (out.failed) return false;
  if (out.captured) {
    out.captured->append(bytes);
    return true;
  }
  if (writeAll(out.fd, bytes) != 0) out.failed = true;
  return !out.failed;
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
