#pragma once
// What brenvik-tour tells the user on standard error: on a terminal one line that keeps updating
// (phase, time, length, gain), otherwise nothing until the summary line at the end.

#include "platform/output_buffer.hpp"

#include <chrono>
#include <string_view>

namespace brenvik {

struct ProgressLine {
  OutputBuffer* out = nullptr;
  bool terminal = false;
  std::chrono::steady_clock::time_point start;
  double lastShown = -1;
  std::string_view lastPhase;
  double firstLength = 0; // the length the gain is measured from
};

void startProgress(ProgressLine& line, OutputBuffer& out, bool terminal);

double elapsedSeconds(const ProgressLine& line);

// Redraws the terminal line a few times a second at most, and whenever the phase changes.
void showProgress(ProgressLine& line, std::string_view phase, double length);

// Writes the last line; on a terminal it replaces the updating one.
void showSummary(ProgressLine& line, std::string_view summary);

} // namespace brenvik
