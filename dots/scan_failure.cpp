#include "dots/scan_failure.hpp"

#include "platform/piece_reader.hpp"

#include <string>

namespace brenvik {

Failure dotScanFailure(DotScan scan, std::string_view fileName, int error) {
  switch (scan) {
  case DotScan::ok:
    break;
  case DotScan::unreadable:
    return systemFailure(fileName, error);
  case DotScan::noMatch:
    return fileFailure(fileName, "a line that mentions circle lacks cx=\", cy=\" or r=\"");
  case DotScan::numberTooLong:
    return fileFailure(fileName, "a value longer than 199 characters");
  case DotScan::tableFull:
    return fileFailure(fileName, "more than " + std::to_string(MOST_DOTS) + " dots");
  }
  return std::nullopt;
}

Failure scanDotText(std::string_view text, std::string_view fileName, PositionTable& table) {
  if (!createPositionTable(table)) return fileFailure(fileName, "not enough memory for the dots");
  PieceReader reader;
  openPieceMemory(reader, text);
  return dotScanFailure(scanDots(reader, table), fileName, reader.error);
}

} // namespace brenvik
