#include "dots/dot_scanner.hpp"

#include "format/decimal_reader.hpp"
#include "format/fixed_point.hpp"

#include <cstdint>
#include <cstring>

namespace brenvik {

namespace {

enum class Collect { committed, lineEnded, tooLong };

bool isValueByte(char c) {
  return (c >= '0' && c <= '9') || c == '.';
}

// Collects digits and full stops from `start`; the first other byte ends the value, which is then read
// as the longest prefix that forms a number ("" and "." read as 0). A line that ends first commits nothing.
// The usual value, digits with at most one full stop and at most 15 digits, is read in the same pass.
Collect collectValue(std::string_view line, std::size_t start, double& value) {
  const char* const begin = line.data() + start;
  const char* const end = line.data() + line.size();
  // Bytes before `limit` can be value bytes without making the value too long.
  const char* const limit =
      end - begin > static_cast<std::ptrdiff_t>(NUMBER_BUFFER - 1) ? begin + (NUMBER_BUFFER - 1) : end;
  const char* p = begin;
  std::uint64_t digits = 0;
  unsigned digit;
  while (p < limit && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10) {
    digits = digits * 10 + digit;
    ++p;
  }
  const char* const point = p;
  if (p < limit && *p == '.') {
    ++p;
    while (p < limit && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10) {
      digits = digits * 10 + digit;
      ++p;
    }
  }
  const char* const readEnd = p;
  while (p < limit && isValueByte(*p)) ++p;
  if (p == end) return Collect::lineEnded;
  if (isValueByte(*p)) return Collect::tooLong;
  const std::size_t digitCount = static_cast<std::size_t>(readEnd - begin) - (readEnd != point);
  if (readEnd == p && digitCount <= 15) {
    value = exactQuotient(digits, readEnd == point ? 0 : readEnd - point - 1);
  } else {
    value = readDecimal(std::string_view(begin, static_cast<std::size_t>(p - begin)));
  }
  return Collect::committed;
}

// " %20.20s...                \r": the piece's first 20 bytes, right-aligned in 20 columns.
void printPieceProgress(OutputBuffer& out, std::string_view piece) {
  char* p = reserveOutput(out, 64);
  *p++ = ' ';
  if (piece.size() >= 20) {
    std::memcpy(p, piece.data(), 20); // the usual piece: one fixed-size copy
  } else {
    std::memset(p, ' ', 20 - piece.size());
    std::memcpy(p + 20 - piece.size(), piece.data(), piece.size());
  }
  p += 20;
  static constexpr std::string_view tail = "...                \r";
  advanceOutput(out, putLiteral(p, tail));
}

// " pos.: %7.3f %7.3f / rad.: %7.3f             \r"
void printPositionProgress(OutputBuffer& out, const CircleValues& v) {
  char* p = reserveOutput(out, 3 * FIXED3_MAX_CHARS + 64);
  p = putLiteral(p, " pos.: ");
  p = writeFixed3Width7(p, v.cx);
  *p++ = ' ';
  p = writeFixed3Width7(p, v.cy);
  p = putLiteral(p, " / rad.: ");
  p = writeFixed3Width7(p, v.r);
  p = putLiteral(p, "             \r");
  advanceOutput(out, p);
}

} // namespace

DotScan parseCircleLine(std::string_view line, CircleValues& values) {
  bool haveCx = false, haveCy = false, haveR = false;
  // The patterns cx=", cy=" and r=" are tested at every p with p + 4 < L, L counting the line end. Each
  // has its '=' at a fixed offset, so only the '=' bytes need a look, in order.
  const char* text = line.data();
  const std::size_t length = line.size();
  for (std::size_t q = 1; q + 1 < length; ++q) {
    const void* equals = std::memchr(text + q, '=', length - 1 - q);
    if (!equals) break;
    q = static_cast<std::size_t>(static_cast<const char*>(equals) - text);
    if (text[q + 1] != '"') continue;
    Collect got = Collect::lineEnded;
    if (q >= 2 && text[q - 2] == 'c' && (text[q - 1] == 'x' || text[q - 1] == 'y') && q + 2 < length) {
      bool& have = text[q - 1] == 'x' ? haveCx : haveCy;
      if (have) continue;
      got = collectValue(line, q + 2, text[q - 1] == 'x' ? values.cx : values.cy);
      have = got == Collect::committed;
    } else if (text[q - 1] == 'r' && q + 3 < length && !haveR) {
      got = collectValue(line, q + 2, values.r);
      haveR = got == Collect::committed;
    }
    if (got == Collect::tooLong) return DotScan::numberTooLong;
  }
  return haveCx && haveCy && haveR ? DotScan::ok : DotScan::noMatch;
}

DotScan scanDots(PieceReader& reader, PositionTable& table, OutputBuffer* progress) {
  std::string_view piece;
  for (;;) {
    PieceRead read = nextPiece(reader, DOT_LINE_BUFFER, piece);
    if (read == PieceRead::end) return DotScan::ok;
    if (read == PieceRead::failed) return DotScan::unreadable;
    if (piece.find("circle") == std::string_view::npos) continue;
    if (progress) printPieceProgress(*progress, piece);
    CircleValues values;
    DotScan parsed = parseCircleLine(piece, values);
    if (parsed != DotScan::ok) return parsed;
    if (progress) printPositionProgress(*progress, values);
    if (!storePosition(table, values.cx, values.cy, values.r)) return DotScan::tableFull;
  }
}

std::string dotScanMessage(DotScan result, std::string_view fileName) {
  switch (result) {
  case DotScan::ok:
    break;
  case DotScan::unreadable:
    return fileNotValidMessage(fileName);
  case DotScan::noMatch:
    return "no match svg file...\n";
  case DotScan::numberTooLong:
    return "number too long in svg file...\n";
  case DotScan::tableFull:
    return "increase buffersize...\n";
  }
  return {};
}

Failure readDotFile(const std::string& fileName, PositionTable& table, OutputBuffer* progress) {
  table.count = 0;
  PieceReader reader;
  DotScan result =
      openPieceFile(reader, fileName.c_str()) ? scanDots(reader, table, progress) : DotScan::unreadable;
  if (result == DotScan::ok) return std::nullopt;
  return dotScanMessage(result, fileName);
}

Failure scanDotFile(const std::string& fileName, PositionTable& table, OutputBuffer& console) {
  putText(console, "\n - read positions -----------------------------------------------------\n");
  putText(console, " file: ");
  putText(console, fileName);
  putChar(console, '\n');
  return readDotFile(fileName, table, &console);
}

} // namespace brenvik
