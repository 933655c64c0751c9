#pragma once
// Text output gathered in one large buffer and handed to the host in few, large writes. Used for the
// console and for the document alike; nothing is flushed per line.

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace brenvik {

struct OutputBuffer {
  int fd = -1;                     // where full buffers go; -1 appends them to `captured` instead
  std::string* captured = nullptr; // in-memory sink for tests and fuzzing
  std::unique_ptr<char[]> data;
  std::size_t used = 0;
  std::size_t capacity = 0;
  bool failed = false; // a write to fd failed; everything after it is dropped
};

inline constexpr std::size_t OUTPUT_BLOCK_SIZE = 1 << 18;

// Room that one formatted item may take at the most (the widest "%.3f" of a double is 313 bytes).
inline constexpr std::size_t OUTPUT_ITEM_ROOM = 512;

void openOutput(OutputBuffer& out, int fd, std::size_t capacity = OUTPUT_BLOCK_SIZE);
void openCapturedOutput(OutputBuffer& out, std::string& sink, std::size_t capacity = OUTPUT_BLOCK_SIZE);

// Hands all of `bytes` to `fd`, retrying interrupted and partial writes; 0, or the system's error
// number of the write that failed.
int writeAll(int fd, std::string_view bytes);

// Writes everything buffered; returns false if this or any earlier write failed.
bool flushOutput(OutputBuffer& out);

// Makes room for at least `bytes` more bytes and returns where they go; commit them with `advance`.
inline char* reserveOutput(OutputBuffer& out, std::size_t bytes) {
  if (out.capacity - out.used < bytes) flushOutput(out);
  return out.data.get() + out.used;
}
inline void advanceOutput(OutputBuffer& out, char* end) {
  out.used = static_cast<std::size_t>(end - out.data.get());
}

void putText(OutputBuffer& out, std::string_view text);

// Copies text into room made by reserveOutput; returns where the next byte goes.
inline char* putLiteral(char* p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

inline void putChar(OutputBuffer& out, char c) {
  if (out.used == out.capacity) flushOutput(out);
  out.data[out.used++] = c;
}

} // namespace brenvik
