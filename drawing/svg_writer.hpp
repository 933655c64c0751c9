#pragma once
// The drawing stage: reads the tour and writes "tsp_art.svg", a black group holding either one closed
// path of constant width or the variable-width ribbons. The document replaces an earlier one only
// when it is complete.

#include "dots/position_table.hpp"
#include "drawing/tour_reader.hpp"
#include "platform/failure.hpp"
#include "platform/output_buffer.hpp"

#include <string>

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

Failure generateDrawing(PositionTable& table, const std::string& tourFileName, bool variableWidth,
                        OutputBuffer& console);

} // namespace brenvik
