#include "platform/progress_line.hpp"

#include <string_view>

namespace brenvik {

namespace {

constexpr double REDRAW_SECONDS = 0.25;
constexpr std::string_view CLEAR_TO_END = "\x1b[K";

} // namespace

void startProgressLine(ProgressLine& line, OutputBuffer& out, bool terminal) {
  line.out = &out;
  line.terminal = terminal;
  line.start = std::chrono::steady_clock::now();
}

double elapsedSeconds(const ProgressLine& line) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - line.start).count();
}

bool beginRedraw(ProgressLine& line, bool now) {
  if (!line.terminal) return false;
  const double seconds = elapsedSeconds(line);
  if (!now && seconds - line.lastShown < REDRAW_SECONDS) return false;
  line.lastShown = seconds;
  putChar(*line.out, '\r');
  return true;
}

void endRedraw(ProgressLine& line) {
  putText(*line.out, CLEAR_TO_END);
  flushOutput(*line.out);
}

void beginLastLine(ProgressLine& line) {
  if (line.terminal) putChar(*line.out, '\r');
}

void endLastLine(ProgressLine& line) {
  if (line.terminal) putText(*line.out, CLEAR_TO_END);
  putChar(*line.out, '\n');
  flushOutput(*line.out);
}

} // namespace brenvik
