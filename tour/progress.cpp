#include "tour/progress.hpp"

#include "format/decimal_text.hpp"

namespace brenvik {

void startProgress(TourProgress& progress, OutputBuffer& out, bool terminal) {
  startProgressLine(progress.line, out, terminal);
}

void showProgress(TourProgress& progress, std::string_view phase, double length) {
  if (progress.firstLength == 0) progress.firstLength = length;
  if (!beginRedraw(progress.line, phase != progress.lastPhase)) return;
  progress.lastPhase = phase;
  OutputBuffer& out = *progress.line.out;
  putText(out, "brenvik-tour: ");
  putText(out, phase);
  putChar(out, ' ');
  putFixed3(out, progress.line.lastShown);
  putText(out, " s");
  if (length > 0) {
    const double first = progress.firstLength;
    putText(out, ", length ");
    putFixed3(out, length);
    putText(out, ", gained ");
    putFixed3(out, first > 0 ? 100.0 * (first - length) / first : 0.0);
    putText(out, " %");
  }
  endRedraw(progress.line);
}

void showSummary(TourProgress& progress, std::string_view summary) {
  beginLastLine(progress.line);
  putText(*progress.line.out, "brenvik-tour: ");
  putText(*progress.line.out, summary);
  endLastLine(progress.line);
}

} // namespace brenvik
