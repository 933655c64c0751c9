#include "tour/progress.hpp"

#include "format/decimal_text.hpp"

namespace brenvik {

void startProgress(TourProgress& progress, OutputBuffer& out, bool terminal) {
  startProgressLine(progress.line, out, terminal);
}

void showProgress(TourProgress& progress, const SolveReport& report) {
  if (!beginRedraw(progress.line, report.stage != progress.lastStage)) return;
  progress.lastStage = report.stage;
  OutputBuffer& out = *progress.line.out;
  putText(out, "brenvik-tour: ");
  putText(out, stageName(report.stage));
  putChar(out, ' ');
  putFixed3(out, progress.line.lastShown);
  putText(out, " s");
  if (report.stage == SolveStage::kicks) {
    putText(out, ", ");
    putInteger(out, report.kicks);
    putText(out, " kicks");
  }
  if (report.length > 0) {
    const double first = report.stageStartLength;
    putText(out, ", length ");
    putFixed3(out, report.length);
    putText(out, ", gained ");
    putFixed3(out, first > 0 ? 100.0 * (first - report.length) / first : 0.0);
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
