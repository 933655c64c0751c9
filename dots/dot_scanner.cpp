#include "dots/dot_scanner.hpp"

#include "format/fixed_point.hpp"

#include <charconv>
#include <cstring>

namespace brenvik {

namespace {

enum class Collect { committed, lineEnded, tooLong };

bool isValueByte(char c) {
  return (c >= '0' && c <= '9') || c == '.';
}

// Collects digits and full stops from `start`; the first other byte ends the value, which is then read
// as the longest prefix that forms a number ("" and "." read as 0). A line that ends first commits nothing.
Collect collectValue(std::string_view line, std::size_t start, double& value) {
  std::size_t i = start;
  while (i < line.size() && isValueByte(line[i])) {
    if (i - start == NUMBER_BUFFER - 1) return Collect::tooLong;
    ++i;
  }
  if (i == line.size()) return Collect::lineEnded;
  value = 0;
  std::from_chars(line.data() + start, line.data() + i, value);
  return Collect::committed;
}

bool startsAt(std::string_view line, std::size_t p, std::string_view pattern) {
  return std::memcmp(line.data() + p, pattern.data(), pattern.size()) == 0;
}

// " %20.20s...                \r": the piece's first 20 bytes, right-aligned in 20 columns.
void printPieceProgress(OutputBuffer& out, std::string_view piece) {
  std::size_t shown = piece.size() < 20 ? piece.size() : 20;
  char* p = reserveOutput(out, 64);
  *p++ = ' ';
  std::memset(p, ' ', 20 - shown);
  p += 20 - shown;
  std::memcpy(p, piece.data(), shown);
  p += shown;
  static constexpr std::string_view tail = "...                \r";
  std::memcpy(p, tail.data(), tail.size());
  advanceOutput(out, p + tail.size());
}

void printPositionProgress(OutputBuffer& out, const CircleValues& v) {
  putText(out, " pos.: ");
  putFixed3Width7(out, v.cx);
  putChar(out, ' ');
  putFixed3Width7(out, v.cy);
  putText(out, " / rad.: ");
  putFixed3Width7(out, v.r);
  putText(out, "             \r");
}

} // namespace

DotScan parseCircleLine(std::string_view line, CircleValues& values) {
  bool haveCx = false, haveCy = false, haveR = false;
  // The pattern search stops four bytes before the end, the line end included in the length.
  for (std::size_t p = 0; p + 4 < line.size(); ++p) {
    if (line[p] == 'c') {
      Collect got = Collect::lineEnded;
      if (!haveCx && startsAt(line, p, "cx=\"")) {
        got = collectValue(line, p + 4, values.cx);
        haveCx = got == Collect::committed;
      } else if (!haveCy && startsAt(line, p, "cy=\"")) {
        got = collectValue(line, p + 4, values.cy);
        haveCy = got == Collect::committed;
      }
      if (got == Collect::tooLong) return DotScan::numberTooLong;
    } else if (line[p] == 'r' && !haveR && startsAt(line, p, "r=\"")) {
      Collect got = collectValue(line, p + 3, values.r);
      if (got == Collect::tooLong) return DotScan::numberTooLong;
      haveR = got == Collect::committed;
    }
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
