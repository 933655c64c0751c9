#include "plot/inputs.hpp"

#include "dots/dot_scanner.hpp"
#include "dots/scan_failure.hpp"
#include "drawing/tour_failure.hpp"
#include "drawing/tour_reader.hpp"
#include "platform/piece_reader.hpp"

namespace brenvik {

Failure readPlotInput(const std::string& dotsFile, const std::string& tourFile, PlotInput& input) {
  PositionTable table;
  if (!createPositionTable(table)) return fileFailure(dotsFile, "not enough memory for the dots");
  PieceReader dots;
  if (!openPieceFile(dots, dotsFile.c_str())) return systemFailure(dotsFile, dots.error);
  if (auto failure = dotScanFailure(scanDots(dots, table), dotsFile, dots.error)) return failure;
  PieceReader reader;
  if (!openPieceFile(reader, tourFile.c_str())) return systemFailure(tourFile, reader.error);
  TourOrder tour;
  const TourRead read = readTourEntries(reader, table.count, tour);
  if (auto failure = tourReadFailure(read, tour, table.count, tourFile, reader.error)) return failure;
  input.dotCount = table.count;
  input.stops.clear();
  input.stops.reserve(tour.index.size());
  for (std::int32_t index : tour.index) input.stops.push_back(dotAt(table, index));
  return std::nullopt;
}

} // namespace brenvik
