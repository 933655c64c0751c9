#pragma once
// brenvik-plot's inputs: the dots and the tour, read with brenvik's readers (same grammar, same limits)
// and put in tour order.

#include "platform/failure.hpp"
#include "plot/plot_arrays.hpp"

#include <cstdint>
#include <string>

namespace brenvik {

struct PlotInput {
  std::int32_t dotCount = 0;
  Positions stops; // the dots in tour order
};

Failure readPlotInput(const std::string& dotsFile, const std::string& tourFile, PlotInput& input);

} // namespace brenvik
