#pragma once
// HPGL for the pen plotters and cutters that speak it (HP's, Roland's, vinyl cutters): IN to start, SPn
// to take the pen of the first part (pen 1 without colours), then for every stroke PU to its start and
// PD through its points, in absolute plotter units (40 to the millimetre, whole numbers) from the
// page's lower-left corner with Y up; where the pen changes, PU and SPn, the number of the pen in the
// drawing order, which a plotter with a carousel takes from its stall; at the end the pen goes up and
// is put away (PU, SP0). One instruction a line.

#include "plot/layers.hpp"
#include "plot/page.hpp"
#include "plot/plot_arrays.hpp"
#include "plot/strokes.hpp"

#include <span>

namespace brenvik::plot {

inline constexpr int PLOTTER_UNITS_PER_MM = 40;

DocumentText hpglDocument(const PageLayout& layout, std::span<const Layer> parts);

} // namespace brenvik::plot
