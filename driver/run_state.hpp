#pragma once
// The process-wide state of a run, all of it: the line-width mode, the two file names, the dot table
// and the console. Everything else is handed from stage to stage.

#include "dots/position_table.hpp"
#include "platform/output_buffer.hpp"

#include <string>

namespace brenvik {

extern bool variableWidth;          // set only by a third argument of exactly "+w"
extern std::string dotFileName;     // first argument, whole
extern std::string tourFileName;    // second argument, whole
extern PositionTable positionTable; // allocated by runConversion, released by finish
extern OutputBuffer console;        // standard output, flushed only when the run ends

} // namespace brenvik
