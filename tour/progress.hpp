#pragma once
// What brenvik-tour tells the user on standard error: on a terminal one line that keeps updating
// (phase, time, length, gain), otherwise nothing until the summary line at the end.

#include "platform/progress_line.hpp"

#include <string_view>

namespace brenvik {

struct TourProgress {
  ProgressLine line;
  std::string_view lastPhase;
  double firstLength = 0; // the length the gain is measured from
};

void startProgress(TourProgress& progress, OutputBuffer& out, bool terminal);

// Redraws the terminal line a few times a second at most, and whenever the phase changes.
void showProgress(TourProgress& progress, std::string_view phase, double length);

// Writes the last line; on a terminal it replaces the updating one.
void showSummary(TourProgress& progress, std::string_view summary);

} // namespace brenvik
