#pragma once
// A photograph to dots: density from darkness, mass quantiles along a Hilbert curve, relaxation with
// capacity correction, then the output's units and the radii.

#include "dots/position_table.hpp"
#include "stipple/density.hpp"
#include "stipple/grey_image.hpp"
#include "stipple/relaxation.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace brenvik {

// Starting from mass quantiles, the spacing stops improving after about this many steps.
inline constexpr int DEFAULT_ITERATIONS = 15;

struct StippleSettings {
  std::size_t count = 0;
  ToneOptions tone;
  std::optional<double> smallestRadius;
  std::optional<double> largestRadius;
  bool noOverlap = false;
  std::optional<double> width; // default: the image's width in pixels
  RelaxOptions relax;
};

struct Stippling {
  std::vector<Position> dots; // in output units
  double width = 0;
  double height = 0;
  int steps = 0;
};

Stippling stippleImage(const GreyImage& image, const StippleSettings& settings,
                       const RelaxProgress& progress);

} // namespace brenvik
