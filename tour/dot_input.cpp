#include "tour/dot_input.hpp"

#include "dots/dot_scanner.hpp"
#include "dots/position_table.hpp"
#include "format/fixed_point.hpp"
#include "platform/piece_reader.hpp"
#include "tour/text_file.hpp"
#include "tour/tsplib_reader.hpp"

#include <cstddef>
#include <string_view>
#include <vector>

namespace brenvik {

namespace {

// The 1-based line of the dot file that holds dot `index`: the fewest whole lines whose scan gives
// more than `index` dots. Pieces never reach past a line end, so a prefix of lines scans as the file
// does. Only a rejected file pays for the search.
std::size_t lineOfDot(std::string_view text, std::size_t index, PositionTable& table) {
  std::vector<std::size_t> lineEnds;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t newline = text.find('\n', at);
    at = newline == std::string_view::npos ? text.size() : newline + 1;
    lineEnds.push_back(at);
  }
  std::size_t low = 1;
  std::size_t high = lineEnds.size();
  while (low < high) {
    std::size_t middle = low + (high - low) / 2;
    PieceReader reader;
    openPieceMemory(reader, text.substr(0, lineEnds[middle - 1]));
    table.count = 0;
    scanDots(reader, table, nullptr);
    if (static_cast<std::size_t>(table.count) > index)
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

// The dots' coordinates are never negative nor infinite, but up to 199 digits long.
Failure checkDotCoordinates(const std::string& fileName, PositionTable& table) {
  const Extent& extent = table.extent;
  if (measurableCoordinate(extent.maxX) && measurableCoordinate(extent.maxY) &&
      measurableCoordinate(extent.minX) && measurableCoordinate(extent.minY))
    return std::nullopt;
  std::size_t index = 0;
  while (index + 1 < static_cast<std::size_t>(table.count) && measurableCoordinate(table.storage[index].x) &&
         measurableCoordinate(table.storage[index].y))
    ++index;
  const Position dot = table.storage[index];
  std::string text;
  if (!readTextFile(fileName, text)) return fileNotValidMessage(fileName);
  std::string message =
      fileName + ": line " + std::to_string(lineOfDot(text, index, table)) + ": coordinate ";
  char value[FIXED3_MAX_CHARS];
  message.append(value, writeFixed3(value, measurableCoordinate(dot.x) ? dot.y : dot.x));
  return message + " is too large: brenvik-tour measures exactly up to " + MOST_COORDINATE_TEXT;
}

} // namespace

Failure loadInstance(const std::string& fileName, Instance& instance) {
  std::string text;
  // A file that cannot be read is left to the dot reader, which words the failure as brenvik does.
  if (readTextFile(fileName, text) && looksLikeTsplib(text)) return parseTsplib(text, fileName, instance);
  text.clear();
  text.shrink_to_fit();

  PositionTable table;
  if (!createPositionTable(table)) return std::string("not enough memory for the dots");
  if (Failure failure = readDotFile(fileName, table, nullptr)) return failure;
  if (Failure failure = checkDotCoordinates(fileName, table)) return failure;
  instance.metric = Metric::euclidean;
  instance.points.resize(static_cast<std::size_t>(table.count));
  for (std::size_t i = 0; i < instance.points.size(); ++i)
    instance.points[i] = Point{table.storage[i].x, table.storage[i].y};
  return std::nullopt;
}

} // namespace brenvik
