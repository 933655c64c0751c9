#include "tour/dot_input.hpp"

#include "dots/dot_scanner.hpp"
#include "dots/position_table.hpp"
#include "platform/piece_reader.hpp"
#include "tour/tsplib_reader.hpp"

#include <cstddef>

namespace brenvik {

namespace {

Failure dotScanFailure(DotScan scan, std::string_view fileName) {
  switch (scan) {
  case DotScan::ok:
  case DotScan::unreadable: // the text is in memory already
    break;
  case DotScan::noMatch:
    return fileFailure(fileName, "a line that mentions circle lacks cx=\", cy=\" or r=\"");
  case DotScan::numberTooLong:
    return fileFailure(fileName, "a value longer than 199 characters");
  case DotScan::tableFull:
    return fileFailure(fileName, "more than 254999 dots");
  }
  return std::nullopt;
}

} // namespace

Failure loadInstance(const std::string& fileName, Instance& instance) {
  PieceReader file;
  std::string text;
  if (!openPieceFile(file, fileName.c_str()) || !readRest(file, text))
    return systemFailure(fileName, file.error);
  if (looksLikeTsplib(text)) return parseTsplib(text, fileName, instance);

  PositionTable table;
  if (!createPositionTable(table)) return fileFailure(fileName, "not enough memory for the dots");
  PieceReader dots;
  openPieceMemory(dots, text);
  if (Failure failure = dotScanFailure(scanDots(dots, table), fileName)) return failure;
  instance.metric = Metric::euclidean;
  instance.points.resize(static_cast<std::size_t>(table.count));
  for (std::size_t i = 0; i < instance.points.size(); ++i)
    instance.points[i] = Point{table.storage[i].x, table.storage[i].y};
  return std::nullopt;
}

} // namespace brenvik
