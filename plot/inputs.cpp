#include "plot/inputs.hpp"

#include "dots/dot_scanner.hpp"
#include "dots/scan_failure.hpp"
#include "interchange/tour_files.hpp"
#include "platform/piece_reader.hpp"
#include "platform/whole_file.hpp"

namespace brenvik::plot {

namespace {

Failure readPen(PositionTable& table, const std::string& dotsFile, const std::string& tourFile,
                PlotInput& input) {
  table.count = 0;
  table.extent = Extent{};
  PieceReader dots;
  if (!openPieceFile(dots, dotsFile.c_str())) return systemFailure(dotsFile, dots.error);
  bool firstCircle = true;
  const DotScan scan = scanDots(
      dots, table,
      [&](std::string_view piece) {
        if (firstCircle) input.fill = circleFill(piece);
        firstCircle = false;
      },
      [](const Position&) {});
  if (auto failure = dotScanFailure(scan, dotsFile, dots.error)) return failure;
  std::string tourText;
  if (auto failure = readWholeFile(tourFile, tourText)) return failure;
  const TourReading tour = readTourText(tourText, table.count);
  if (!tour.problem.empty()) return fileFailure(tourFile, tour.problem);
  input.dotCount = table.count;
  input.stops.clear();
  input.stops.reserve(tour.order.size());
  for (std::int32_t index : tour.order) input.stops.push_back(dotAt(table, index));
  return std::nullopt;
}

} // namespace

Failure readPlotInput(const std::string& dotsFile, const std::string& tourFile, PlotInput& input) {
  std::vector<PlotInput> inputs;
  if (auto failure = readPlotInputs({PenFiles{dotsFile, tourFile}}, inputs)) return failure;
  input = std::move(inputs.front());
  return std::nullopt;
}

Failure readPlotInputs(const std::vector<PenFiles>& pens, std::vector<PlotInput>& inputs) {
  PositionTable table;
  if (!createPositionTable(table))
    return fileFailure(pens.front().dotsFile, "not enough memory for the dots");
  inputs.assign(pens.size(), PlotInput{});
  for (std::size_t p = 0; p < pens.size(); ++p)
    if (auto failure = readPen(table, pens[p].dotsFile, pens[p].tourFile, inputs[p])) return failure;
  return std::nullopt;
}

} // namespace brenvik::plot
