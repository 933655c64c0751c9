#pragma once
// A colour photograph stippled for several pens, as one call on memory: the photograph is separated
// into each pen's share of the paper (stipple/separation), each share becomes an amount of ink
// calibrated to what the pen's drawing covers (stipple/pen_coverage), and each pen's amounts are
// stippled like a grey photograph with the same settings. The count is shared among the pens in
// proportion to their ink, and every pen's dots have the radii one pen's would have at the whole count.

#include "stipple/colour_image.hpp"
#include "stipple/pen_set.hpp"
#include "stipple/separation.hpp"
#include "stipple/stippler.hpp"

#include <cstddef>
#include <functional>
#include <vector>

namespace brenvik::stipple {

// After every relaxation step of pen `pen`.
using PenProgress = std::function<void(std::size_t pen, const StippleStep& step)>;

// What the photograph asks of each pen: the table of its shares, the amount of ink for each share,
// each pen's dots, and the radii all pens share.
struct PenPlan {
  SeparationTable table;
  std::vector<double> amount; // by share, in COVERAGE_STEPS steps (stipple/pen_coverage)
  std::vector<std::size_t> counts;
  RadiusOptions radii;
};

PenPlan planPens(const ColourImage& image, const PenSet& pens, const StippleSettings& settings);

// The grey image pen `pen` is stippled from: its amount of ink at every pixel as darkness.
GreyImage penShare(const ColourImage& image, const PenPlan& plan, const ToneOptions& tone, std::size_t pen);

// One stippling per pen, in the set's order; a pen without ink gets no dots. The tone's levels and
// inversion apply to the photograph's channels, its gamma to each pen's density, as for one pen.
std::vector<Stippling> stipplePens(const ColourImage& image, const PenSet& pens,
                                   const StippleSettings& settings, const PenProgress& progress);

} // namespace brenvik::stipple
