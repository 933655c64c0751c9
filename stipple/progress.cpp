#include "stipple/progress.hpp"

#include "format/decimal_text.hpp"

namespace brenvik {

namespace {

constexpr double REDRAW_SECONDS = 0.25;
constexpr std::string_view CLEAR_TO_END = "\x1b[K";

} // namespace

void startStippleProgress(StippleProgress& progress, OutputBuffer& out, bool terminal) {
  progress.out = &out;
  progress.terminal = terminal;
  progress.start = std::chrono::steady_clock::now();
}

double stippleSeconds(const StippleProgress& progress) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - progress.start).count();
}

void showStippleStep(StippleProgress& progress, int done, int planned) {
  if (!progress.terminal) return;
  const double now = stippleSeconds(progress);
  if (now - progress.lastShown < REDRAW_SECONDS && done < planned) return;
  progress.lastShown = now;
  OutputBuffer& out = *progress.out;
  putText(out, "\rbrenvik-stipple: step ");
  putInteger(out, done);
  putChar(out, '/');
  putInteger(out, planned);
  putChar(out, ' ');
  putFixed3(out, now);
  putText(out, " s");
  putText(out, CLEAR_TO_END);
  flushOutput(out);
}

void showStippleSummary(StippleProgress& progress, std::size_t count, int steps) {
  OutputBuffer& out = *progress.out;
  if (progress.terminal) putChar(out, '\r');
  putText(out, "brenvik-stipple: ");
  putInteger(out, static_cast<std::int64_t>(count));
  putText(out, " dots, ");
  putInteger(out, steps);
  putText(out, steps == 1 ? " step, " : " steps, ");
  putFixed3(out, stippleSeconds(progress));
  putText(out, " s");
  if (progress.terminal) putText(out, CLEAR_TO_END);
  putChar(out, '\n');
  flushOutput(out);
}

} // namespace brenvik
