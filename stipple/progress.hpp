#pragma once
// What brenvik-stipple tells the user on standard error: on a terminal one line that keeps updating,
// otherwise only the summary line at the end.

#include "platform/output_buffer.hpp"

#include <chrono>
#include <string_view>

namespace brenvik {

struct StippleProgress {
  OutputBuffer* out = nullptr;
  bool terminal = false;
  std::chrono::steady_clock::time_point start;
  double lastShown = -1;
};

void startStippleProgress(StippleProgress& progress, OutputBuffer& out, bool terminal);

double stippleSeconds(const StippleProgress& progress);

// Redraws the terminal line a few times a second at most.
void showStippleStep(StippleProgress& progress, int done, int planned);

// "brenvik-stipple: COUNT dots, N steps, S s"; on a terminal it replaces the updating line.
void showStippleSummary(StippleProgress& progress, std::size_t count, int steps);

} // namespace brenvik
