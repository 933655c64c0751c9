#pragma once
// The variable-width style: a disc at every dot and, for every tour edge, a quadrilateral as wide at
// each end as the dot there, so that the line swells and thins with the dot sizes.

#include "dots/position_table.hpp"
#include "drawing/tour_reader.hpp"
#include "platform/output_buffer.hpp"

namespace brenvik {

void writeRibbons(OutputBuffer& out, const TourOrder& tour, const PositionTable& table);

} // namespace brenvik
