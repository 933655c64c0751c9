#pragma once
// Reads the dots of a picture from an SVG file written with one `circle` element per line. It is not
// an XML parser: it looks at raw pieces of text for the attribute patterns cx=", cy=" and r=". It says
// nothing itself: it reports how the scan ended, and hands each piece and dot to its caller on the way.

#include "dots/position_table.hpp"
#include "platform/piece_reader.hpp"

#include <cstddef>
#include <string_view>

namespace brenvik {

inline constexpr std::size_t DOT_LINE_BUFFER = 256;
inline constexpr std::size_t NUMBER_BUFFER = 200; // 199 characters of one value and a terminator

enum class DotScan { ok, unreadable, noMatch, numberTooLong, tableFull };

// Finds the first committed value of each attribute in one piece that mentions "circle": cx, cy and r
// become the dot's x, y and r. Fields without a committed value are left as they were.
DotScan parseCircleLine(std::string_view piece, Position& dot);

// Reads every piece and stores a dot for each one that mentions "circle", up to the end of the file or
// the first failure. `onPiece(piece)` sees each such piece before it is read, `onDot(dot)` each dot
// before it is stored: the console's progress lines are written there.
template <typename OnPiece, typename OnDot>
DotScan scanDots(PieceReader& reader, PositionTable& table, OnPiece&& onPiece, OnDot&& onDot) {
  std::string_view piece;
  for (;;) {
    PieceRead read = nextPiece(reader, DOT_LINE_BUFFER, piece);
    if (read == PieceRead::end) return DotScan::ok;
    if (read == PieceRead::failed) return DotScan::unreadable;
    if (piece.find("circle") == std::string_view::npos) continue;
    onPiece(piece);
    Position dot;
    DotScan parsed = parseCircleLine(piece, dot);
    if (parsed != DotScan::ok) return parsed;
    onDot(dot);
    if (!storePosition(table, dot.x, dot.y, dot.r)) return DotScan::tableFull;
  }
}

// The same scan without a word on the way.
inline DotScan scanDots(PieceReader& reader, PositionTable& table) {
  return scanDots(
      reader, table, [](std::string_view) {}, [](const Position&) {});
}

} // namespace brenvik
