#pragma once
// Reads a text file as if through a fixed line buffer of a given size: each piece is at most size - 1
// bytes and ends at and including the next "\n", so a longer line arrives as several pieces. The file
// itself is read in large blocks. A piece is terminated text: it ends at its first NUL byte.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace brenvik {

inline constexpr std::size_t READ_BLOCK_SIZE = 1 << 17;

struct PieceReader {
  int fd = -1; // -1 when the bytes come from memory
  std::unique_ptr<char[]> owned;
  char* block = nullptr;
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t capacity = 0;
  bool atEnd = false;
  int error = 0; // the system's error number after a failed open or read

  PieceReader() = default;
  PieceReader(const PieceReader&) = delete;
  PieceReader& operator=(const PieceReader&) = delete;
  ~PieceReader();
};

enum class PieceRead { piece, end, failed };

// False when the file cannot be opened for reading or names a directory; `error` then says why.
bool openPieceFile(PieceReader& reader, const char* path);

// Serves pieces from bytes that stay owned by the caller.
void openPieceMemory(PieceReader& reader, std::string_view bytes);

// The next piece as a line buffer of `bufferSize` bytes would hold it; `failed` on a read error.
PieceRead nextPiece(PieceReader& reader, std::size_t bufferSize, std::string_view& piece);

// Appends everything not yet served, whole, to `text`; false on a read error.
bool readRest(PieceReader& reader, std::string& text);

} // namespace brenvik
