#pragma once
// Colour separation: how much of the paper each pen must cover for the drawing to show a colour. Inks
// multiply on white paper: where pens of reflectance K1, K2, ... (per channel, in linear light) cover
// the shares c1, c2, ... of the paper, independently of each other, the paper reflects
// (1 - c1 (1 - K1)) (1 - c2 (1 - K2)) ... of the light. For each colour the shares are those whose
// overprint comes nearest to it, none negative; among equally near ones the least ink. For the
// process inks (cmyk) black takes the grey part of a colour, as printers' black generation does:
// light tints stay clean, near-black is black alone.

#include "math/colour_space.hpp"
#include "stipple/pen_set.hpp"

#include <array>
#include <span>
#include <vector>

namespace brenvik::stipple {

struct Separation {
  std::vector<LinearColour> pens; // each pen's reflectance
  bool processInks = false;
};

Separation separationFor(const PenSet& set);

// One share 0 to 1 per pen, in the set's order.
void separateColour(const Separation& separation, const LinearColour& colour, std::span<double> coverage);

// The shares for every encoded (sRGB) colour, by trilinear interpolation between shares worked out on
// a grid of SEPARATION_GRID levels a channel: a photograph has too many colours to separate each.
inline constexpr std::size_t SEPARATION_GRID = 33;

struct SeparationTable {
  std::size_t pens = 0;
  std::vector<float> coverage; // pens shares per grid point, red slowest, blue fastest
};

SeparationTable separationTable(const Separation& separation);

// `rgb`: encoded red, green and blue, 0 to 1. One share per pen into `coverage`.
void lookUpShares(const SeparationTable& table, const float* rgb, float* coverage);

} // namespace brenvik::stipple
