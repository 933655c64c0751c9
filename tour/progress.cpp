#include "tour/progress.hpp"

#include "format/decimal_text.hpp"

namespace brenvik {

namespace {

constexpr double REDRAW_SECONDS = 0.25;
constexpr std::string_view CLEAR_TO_END = "\x1b[K";

} // namespace

void startProgress(ProgressLine& line, OutputBuffer& out, bool terminal) {
  line.out = &out;
  line.terminal = terminal;
  line.start = std::chrono::steady_clock::now();
}

double elapsedSeconds(const ProgressLine& line) {
  std::chrono::duration<double> spent = std::chrono::steady_clock::now() - line.start;
  return spent.count();
}

void showProgress(ProgressLine& line, std::string_view phase, double length) {
  if (line.firstLength == 0) line.firstLength = length;
  if (!line.terminal) return;
  double now = elapsedSeconds(line);
  if (phase == line.lastPhase && now - line.lastShown < REDRAW_SECONDS) return;
  line.lastShown = now;
  line.lastPhase = phase;
  OutputBuffer& out = *line.out;
  putText(out, "\rbrenvik-tour: ");
  putText(out, phase);
  putChar(out, ' ');
  putFixed3(out, now);
  putText(out, " s");
  if (length > 0) {
    putText(out, ", length ");
    putFixed3(out, length);
    putText(out, ", gained ");
    putFixed3(out, line.firstLength > 0 ? 100.0 * (line.firstLength - length) / line.firstLength : 0.0);
    putText(out, " %");
  }
  putText(out, CLEAR_TO_END);
  flushOutput(out);
}

void showSummary(ProgressLine& line, std::string_view summary) {
  OutputBuffer& out = *line.out;
  if (line.terminal) putChar(out, '\r');
  putText(out, "brenvik-tour: ");
  putText(out, summary);
  if (line.terminal) putText(out, CLEAR_TO_END);
  putChar(out, '\n');
  flushOutput(out);
}

} // namespace brenvik
