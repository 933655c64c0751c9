#include "plot/inputs.hpp"

#include "dots/dot_scanner.hpp"
#include "dots/scan_failure.hpp"
#include "drawing/tour_reader.hpp"
#include "format/decimal_text.hpp"
#include "platform/failure.hpp"
#include "platform/piece_reader.hpp"
#include "platform/replacement_file.hpp"

#include <cerrno>
#include <unistd.h>

namespace brenvik {

namespace {

std::string number(std::int64_t value) {
  char text[32];
  return std::string(text, writeInteger(text, value));
}

} // namespace

std::optional<std::string> readPlotInput(const std::string& dotsFile, const std::string& tourFile,
                                         PlotInput& input) {
  PositionTable table;
  if (!createPositionTable(table)) return fileFailure(dotsFile, "not enough memory for the dots");
  PieceReader dots;
  if (!openPieceFile(dots, dotsFile.c_str())) return systemFailure(dotsFile, dots.error);
  if (auto failure = dotScanFailure(scanDots(dots, table), dotsFile, dots.error)) return failure;
  PieceReader reader;
  if (!openPieceFile(reader, tourFile.c_str())) return systemFailure(tourFile, reader.error);
  TourOrder tour;
  switch (readTourEntries(reader, table.count, tour)) {
  case TourRead::ok:
    break;
  case TourRead::unreadable:
    return systemFailure(tourFile, reader.error);
  case TourRead::lengthMismatch:
    return fileFailure(tourFile, number(tour.n) + " entries for " + number(table.count) + " dots");
  case TourRead::outOfRange:
    return fileFailure(tourFile, "line " + number(tour.firstBadEntry) + " names no dot");
  }
  input.dotCount = table.count;
  input.stops.clear();
  input.stops.reserve(tour.index.size());
  for (std::int32_t index : tour.index) input.stops.push_back(dotAt(table, index));
  return std::nullopt;
}

std::optional<std::string> writeDocumentFile(const std::string& fileName, std::string_view text) {
  ReplacementFile file;
  errno = 0;
  if (!createReplacement(file, fileName)) return systemFailure(fileName, errno != 0 ? errno : EISDIR);
  while (!text.empty()) {
    ssize_t written = ::write(file.fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return systemFailure(fileName, written < 0 ? errno : EIO);
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  errno = 0;
  if (!commitReplacement(file)) return systemFailure(fileName, errno != 0 ? errno : EIO);
  return std::nullopt;
}

} // namespace brenvik
