// brenvik-tour: writes the tour file that brenvik draws, a short closed tour through the dots.

#include "format/decimal_text.hpp"
#include "interchange/tour_files.hpp"
#include "platform/output_buffer.hpp"
#include "platform/program_frame.hpp"
#include "platform/whole_file.hpp"
#include "tour/command_line.hpp"
#include "tour/crossings.hpp"
#include "tour/dot_input.hpp"
#include "tour/progress.hpp"
#include "tour/solver.hpp"

#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace brenvik;
using namespace brenvik::tour;

// --check stops counting here: a tour that bad needs no exact figure.
constexpr std::size_t MOST_CROSSINGS_COUNTED = 1000000;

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

// The verdict goes to standard output; a tour that visits every dot once ends with status 0.
int runCheck(const CommandLine& line, const Instance& instance) {
  std::string bytes;
  const std::string& tourFile = line.tourFiles[0];
  if (Failure failure = readWholeFile(tourFile, bytes)) return report(TOUR_PROGRAM, failure);
  TourReading check = readTourText(bytes, static_cast<std::int32_t>(instance.points.size()));
  OutputBuffer out;
  openOutput(out, STDOUT_FILENO);
  putText(out, tourFile);
  if (!check.problem.empty()) {
    putText(out, ": not a tour of the ");
    putCount(out, instance.points.size(), "dots: ");
    putText(out, check.problem);
    putChar(out, '\n');
    flushOutput(out);
    return exitFailure;
  }
  std::size_t crossings = findConflicts(instance.points, check.order, MOST_CROSSINGS_COUNTED).size();
  putText(out, ": a tour of ");
  putCount(out, instance.points.size(), "dots, length ");
  putLength(out, instance, check.order);
  putText(out, crossings == MOST_CROSSINGS_COUNTED ? ", at least " : ", ");
  putCount(out, crossings, "crossings\n");
  return flushOutput(out) ? exitSuccess : exitFailure;
}

// The tour of --start, or a failure that says why the file holds none.
Failure readStart(const CommandLine& line, const Instance& instance, std::vector<std::int32_t>& start) {
  std::string bytes;
  if (Failure failure = readWholeFile(line.startFile, bytes)) return failure;
  TourReading reading = readTourText(bytes, static_cast<std::int32_t>(instance.points.size()));
  if (!reading.problem.empty()) return fileFailure(line.startFile, reading.problem);
  start = std::move(reading.order);
  return std::nullopt;
}

// Solves one instance into its tour file, made before the solving. Progress and the summary go to
// standard error; with several files the summary names its dot file.
Failure solveInto(ReplacementFile& tour, const CommandLine& line, const SolveOptions& solve,
                  const Instance& instance, std::string_view dotsFile) {
  OutputBuffer err;
  openOutput(err, STDERR_FILENO, 1 << 12);
  TourProgress progress;
  startProgress(progress, err, ::isatty(STDERR_FILENO) == 1);
  Solution solution = solveTour(instance.points, solve, [&](const SolveReport& report) {
    showProgress(progress, report);
    return SolveCommand::proceed;
  });
  if (Failure failure = finishTourFile(tour, solution.order, line.format)) return failure;

  std::string summary;
  OutputBuffer text;
  openCapturedOutput(text, summary);
  if (line.dotsFiles.size() > 1) {
    putText(text, dotsFile);
    putText(text, ": ");
  }
  putCount(text, instance.points.size(), "dots, length ");
  putLength(text, instance, solution.order);
  putText(text, ", ");
  putCount(text, solution.conflicts, "crossings, ");
  putFixed3(text, elapsedSeconds(progress.line));
  putText(text, " s");
  flushOutput(text);
  showSummary(progress, summary);
  return std::nullopt;
}

// Every file is read and every tour file made before the first solve, so that a bad name is told at
// once; each tour then replaces its file as soon as it is done.
Failure runSolve(CommandLine line) {
  std::vector<Instance> instances(line.dotsFiles.size());
  std::size_t allDots = 0;
  for (std::size_t i = 0; i < instances.size(); ++i) {
    if (Failure failure = loadInstance(line.dotsFiles[i], instances[i])) return failure;
    allDots += instances[i].points.size();
  }
  if (!line.startFile.empty()) {
    if (Failure failure = readStart(line, instances[0], line.solve.start)) return failure;
  }
  std::vector<ReplacementFile> tours(instances.size());
  if (Failure failure = startWholeFiles(tours, line.tourFiles)) return failure;
  for (std::size_t i = 0; i < instances.size(); ++i) {
    SolveOptions solve = shareOfSolve(line.solve, instances[i].points.size(), allDots);
    if (Failure failure = solveInto(tours[i], line, solve, instances[i], line.dotsFiles[i])) return failure;
  }
  return std::nullopt;
}

int runTour(const CommandLine& line) {
  if (line.action == Action::solve) return report(TOUR_PROGRAM, runSolve(line));
  Instance instance;
  if (Failure failure = loadInstance(line.dotsFiles[0], instance)) return report(TOUR_PROGRAM, failure);
  return runCheck(line, instance);
}

} // namespace

int main(int argc, char** argv) {
  const ParsedCommandLine parsed = parseCommandLine(startProgram(argc, argv));
  if (auto status = answerCommandLine(TOUR_PROGRAM, parsed.askedFor, parsed.usageError)) return *status;
  return runTour(parsed.line);
}
