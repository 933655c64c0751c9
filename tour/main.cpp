// brenvik-tour: writes the tour file that brenvik draws, a short closed tour through the dots.

#include "format/decimal_text.hpp"
#include "platform/output_buffer.hpp"
#include "platform/piece_reader.hpp"
#include "platform/signals.hpp"
#include "tour/command_line.hpp"
#include "tour/crossings.hpp"
#include "tour/dot_input.hpp"
#include "tour/progress.hpp"
#include "tour/solver.hpp"
#include "tour/tour_check.hpp"
#include "tour/tour_writer.hpp"

#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace brenvik;

constexpr int SUCCESS = 0;
constexpr int FAILURE = 1;
constexpr int USAGE_ERROR = 2;

// --check stops counting here: a tour that bad needs no exact figure.
constexpr std::size_t MOST_CROSSINGS_COUNTED = 1000000;

// "brenvik-tour: PATH: reason" on one line.
int fail(OutputBuffer& err, std::string_view message) {
  putText(err, "brenvik-tour: ");
  putText(err, message);
  putChar(err, '\n');
  flushOutput(err);
  return FAILURE;
}

void putLength(OutputBuffer& out, const Instance& instance, const std::vector<std::int32_t>& order) {
  double length = tourLength(instance.points, instance.metric, order);
  if (instance.metric == Metric::euclidean) {
    putFixed3(out, length);
  } else {
    putInteger(out, static_cast<std::int64_t>(length));
  }
}

void putCount(OutputBuffer& out, std::size_t count, std::string_view what) {
  putInteger(out, static_cast<std::int64_t>(count));
  putChar(out, ' ');
  putText(out, what);
}

int runCheck(const CommandLine& line, const Instance& instance, OutputBuffer& err) {
  PieceReader tourFile;
  if (!openPieceFile(tourFile, line.tourFile.c_str()))
    return fail(err, systemFailure(line.tourFile, tourFile.error));
  TourCheck check = checkTour(tourFile, static_cast<std::int32_t>(instance.points.size()));
  if (check.verdict == TourVerdict::unreadable)
    return fail(err, systemFailure(line.tourFile, tourFile.error));
  OutputBuffer out;
  openOutput(out, STDOUT_FILENO);
  putText(out, line.tourFile);
  if (check.verdict != TourVerdict::permutation) {
    putText(out, ": not a tour of the ");
    putCount(out, instance.points.size(), "dots: ");
    putText(out, check.problem);
    putChar(out, '\n');
    flushOutput(out);
    return FAILURE;
  }
  std::size_t crossings = findConflicts(instance.points, check.order, MOST_CROSSINGS_COUNTED).size();
  putText(out, ": a tour of ");
  putCount(out, instance.points.size(), "dots, length ");
  putLength(out, instance, check.order);
  putText(out, crossings == MOST_CROSSINGS_COUNTED ? ", at least " : ", ");
  putCount(out, crossings, "crossings\n");
  return flushOutput(out) ? SUCCESS : FAILURE;
}

int runSolve(const CommandLine& line, const Instance& instance, OutputBuffer& err) {
  TourProgress progress;
  startProgress(progress, err, ::isatty(STDERR_FILENO) == 1);
  Solution solution = solveTour(instance.points, line.solve, [&](const SolveReport& report) {
    showProgress(progress, report);
    return SolveCommand::proceed;
  });
  if (Failure failure = writeTourFile(line.tourFile, solution.order)) return fail(err, *failure);

  std::string summary;
  OutputBuffer text;
  openCapturedOutput(text, summary);
  putCount(text, instance.points.size(), "dots, length ");
  putLength(text, instance, solution.order);
  putText(text, ", ");
  putCount(text, solution.conflicts, "crossings, ");
  putFixed3(text, elapsedSeconds(progress.line));
  putText(text, " s");
  flushOutput(text);
  showSummary(progress, summary);
  return SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
  installInterruptHandlers();
  std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  ParsedCommandLine parsed = parseCommandLine(arguments);
  OutputBuffer err;
  openOutput(err, STDERR_FILENO, 1 << 12);
  if (parsed.usageError) {
    putText(err, "brenvik-tour: ");
    putText(err, *parsed.usageError);
    putChar(err, '\n');
    putText(err, USAGE);
    putChar(err, '\n');
    flushOutput(err);
    return USAGE_ERROR;
  }
  const CommandLine& line = parsed.line;
  if (line.action == Action::help || line.action == Action::version) {
    OutputBuffer out;
    openOutput(out, STDOUT_FILENO, 1 << 12);
    putText(out, line.action == Action::help ? HELP_TEXT : "brenvik-tour " BRENVIK_VERSION "\n");
    return flushOutput(out) ? SUCCESS : FAILURE;
  }
  Instance instance;
  if (Failure failure = loadInstance(line.dotsFile, instance)) return fail(err, *failure);
  return line.action == Action::check ? runCheck(line, instance, err) : runSolve(line, instance, err);
}
