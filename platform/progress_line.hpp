#pragma once
// A companion program's line of progress on standard error: on a terminal one line that keeps
// updating a few times a second at most, each redraw replacing the last; otherwise nothing until the
// closing line. Each program writes its own words between the begin and end calls.

#include "platform/output_buffer.hpp"

#include <chrono>

namespace brenvik {

struct ProgressLine {
  OutputBuffer* out = nullptr;
  bool terminal = false;
  std::chrono::steady_clock::time_point start;
  double lastShown = -1;
};

void startProgressLine(ProgressLine& line, OutputBuffer& out, bool terminal);

double elapsedSeconds(const ProgressLine& line);

// On a terminal, when a redraw is due (or `now` is set), starts it at the line's beginning and says
// true; the caller then writes the text and calls endRedraw.
bool beginRedraw(ProgressLine& line, bool now);
void endRedraw(ProgressLine& line);

// The closing line, which on a terminal replaces the updating one: beginLastLine, the text, endLastLine.
void beginLastLine(ProgressLine& line);
void endLastLine(ProgressLine& line);

} // namespace brenvik
