#pragma once
// Reads the dots of a picture from an SVG file written with one `circle` element per line. It is not
// an XML parser: it looks at raw pieces of text for the attribute patterns cx=", cy=" and r=".

#include "dots/position_table.hpp"
#include "platform/failure.hpp"
#include "platform/output_buffer.hpp"
#include "platform/piece_reader.hpp"

#include <cstddef>
#include <string_view>

namespace brenvik {

inline constexpr std::size_t DOT_LINE_BUFFER = 256;
inline constexpr std::size_t NUMBER_BUFFER = 200; // 199 characters of one value and a terminator

enum class DotScan { ok, unreadable, noMatch, numberTooLong, tableFull };

struct CircleValues {
  double cx;
  double cy;
  double r;
};

// Finds the first committed value of each attribute in one piece that mentions "circle".
DotScan parseCircleLine(std::string_view piece, CircleValues& values);

// Reads every piece and stores a dot for each one that mentions "circle". With `progress`, prints the
// two progress lines per dot that the console shows; without it, stays silent.
DotScan scanDots(PieceReader& reader, PositionTable& table, OutputBuffer* progress);

// The console message that ends the run for a failed scan of `fileName`.
std::string dotScanMessage(DotScan result, std::string_view fileName);

// Opens and scans `fileName` into the table.
Failure readDotFile(const std::string& fileName, PositionTable& table, OutputBuffer* progress);

// The console's "read positions" stage: its heading, the file's name and the dots with progress.
Failure scanDotFile(const std::string& fileName, PositionTable& table, OutputBuffer& console);

} // namespace brenvik
