#pragma once
// brenvik-plot's inputs: the dots, read with brenvik's scanner (same grammar, same limits), and the tour
// in any of the formats of interchange/tour_files (brenvik's own, a TSPLIB tour, an index list), each dot
// once; the dots put in tour order, and the colour the dot file names.

#include "dots/pen_colour.hpp"
#include "platform/failure.hpp"
#include "plot/command_line.hpp"
#include "plot/plot_arrays.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brenvik::plot {

struct PlotInput {
  std::int32_t dotCount = 0;
  Positions stops;         // the dots in tour order
  std::optional<Rgb> fill; // the first circle's fill="#rrggbb"
};

Failure readPlotInput(const std::string& dotsFile, const std::string& tourFile, PlotInput& input);

// Every pen's files in turn, through one dot table.
Failure readPlotInputs(const std::vector<PenFiles>& pens, std::vector<PlotInput>& inputs);

} // namespace brenvik::plot
