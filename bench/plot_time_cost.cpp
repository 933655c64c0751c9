// What the plot time costs beside writing the G-code, for bench/plot_bench.sh. ROUNDS times in turn,
// each in processor seconds: brenvik-plot's work for a G-code file of the line style on a page of the
// given width (reading the dots and the tour, laying the drawing out, the document, writing OUT), of
// which the document alone is timed too; and the plot time of the same drawing.
//   brenvik-plot-time-cost DOTS TOUR WIDTH_MM OUT [ROUNDS]
// prints the medians: the work's seconds, the document's, the plot time's, and the plot time over the
// work and over the document.

#include "platform/whole_file.hpp"
#include "plot/command_line.hpp"
#include "plot/gcode_document.hpp"
#include "plot/inputs.hpp"
#include "plot/line_style.hpp"
#include "plot/plot_drawing.hpp"
#include "plot/plot_time.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

double processorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
  using namespace brenvik;
  using namespace brenvik::plot;
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: brenvik-plot-time-cost DOTS TOUR WIDTH_MM OUT [ROUNDS]\n");
    return 2;
  }
  CommandLine options;
  options.width = Length{std::atof(argv[3]), Unit::mm};
  const int rounds = argc == 6 ? std::max(1, std::atoi(argv[5])) : 7;
  std::vector<double> work;
  std::vector<double> document;
  std::vector<double> timing;
  double seconds = 0;
  for (int round = 0; round < rounds; ++round) {
    const double start = processorSeconds();
    PlotInput input;
    PageLayout layout;
    Failure failure = readPlotInput(argv[1], argv[2], input);
    const PenDots pen{"black", {}, std::move(input.stops)};
    if (!failure) failure = placeOnPage(options, std::span(&pen, 1), layout);
    if (failure) {
      std::fprintf(stderr, "brenvik-plot-time-cost: %s\n", failure->c_str());
      return 1;
    }
    const std::vector<Layer> parts{Layer{tourLine(pen.stops, layout), 0, 1}};
    const double written = processorSeconds();
    const DocumentText text = gcodeDocument(layout, parts, options.machine, "line", {});
    document.push_back(processorSeconds() - written);
    if ((failure = writeWholeFile(argv[4], text))) {
      std::fprintf(stderr, "brenvik-plot-time-cost: %s\n", failure->c_str());
      return 1;
    }
    work.push_back(processorSeconds() - start);
    const double timed = processorSeconds();
    seconds +=
        timeParts(machineFrame(layout), parts, options.machine.feed, options.motion, false, false).seconds;
    timing.push_back(processorSeconds() - timed);
  }
  const double time = median(timing);
  std::printf("%.4f %.4f %.4f %.3f %.3f\n", median(work), median(document), time, time / median(work),
              time / median(document));
  // Keeps the plot time from being optimised away.
  return seconds < 0 ? 1 : 0;
}
