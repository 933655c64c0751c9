#pragma once
// The ribbon for a pen plotter: its outline moved half a pen width inwards, so that no ink falls outside
// it, then further inward offsets one pen width apart until nothing is left, so that the pen fills it.
// The rings are drawn in nearest-first order to keep the pen-up travel short.

#include "plot/page.hpp"
#include "plot/ribbon_union.hpp"
#include "plot/strokes.hpp"

#include <polyclipping/clipper.hpp>

#include <vector>

namespace brenvik {

// `outline` in `grid`'s integer coordinates; `pen` in the document's unit. The strokes are closed and
// start at the ring vertex nearest to where the pen is.
std::vector<Stroke> ribbonPenStrokes(const ClipperLib::Paths& outline, const Grid& grid,
                                     const PageLayout& layout, double pen, double tolerance);

// A point of `grid` on the page.
PagePoint pagePoint(const Grid& grid, const PageLayout& layout, const ClipperLib::IntPoint& p);

} // namespace brenvik
