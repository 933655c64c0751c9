#pragma once
// The SVG document "tsp_art.svg": its frame (header, a black group, footer) and the constant-width
// style, one closed path through the dots in tour order. The ribbons of the variable-width style fill
// the same group (drawing/ribbons). Writing only: the driver's drawing stage decides what goes where.

#include "dots/position_table.hpp"
#include "drawing/tour_reader.hpp"
#include "platform/output_buffer.hpp"

#include <cstdint>
#include <string_view>

namespace brenvik {

inline constexpr const char* DOCUMENT_NAME = "tsp_art.svg";

// Names where the drawing was made, in the document's opening comment.
inline constexpr std::string_view GENERATOR_SITE = "brenvik";

void writeDocumentHeader(OutputBuffer& out, std::int32_t width, std::int32_t height);
void writeDocumentFooter(OutputBuffer& out);
void writeGroupStart(OutputBuffer& out);
void writeGroupEnd(OutputBuffer& out);

// One closed path through the dots in tour order, 40 points to a line after the first 41.
void writeConstantPath(OutputBuffer& out, const TourOrder& tour, const PositionTable& table);

} // namespace brenvik
