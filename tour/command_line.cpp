#include "tour/command_line.hpp"

#include "format/whole_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace brenvik::tour {

namespace {

// As many as pens a drawing may have, and as many temporary files as an interrupt can remove.
constexpr std::size_t MOST_DOT_FILES = 8;

constexpr std::string_view FLAGS[] = {"--quick"};
constexpr std::string_view VALUED[] = {"--seconds", "--iterations", "--seed",  "--threads",
                                       "--check",   "--start",      "--format"};

Failure setOption(CommandLine& line, std::string_view name, std::string_view value) {
  if (name == "--quick") {
    line.solve.quick = true;
  } else if (name == "--seconds") {
    double seconds = 0;
    if (!parseWholeText(value, seconds) || !std::isfinite(seconds) || seconds < 0)
      return "--seconds needs a number of seconds, not " + quoted(value);
    line.solve.seconds = seconds;
  } else if (name == "--iterations") {
    std::int64_t iterations = 0;
    if (!parseWholeText(value, iterations) || iterations < 0)
      return "--iterations needs a whole number, not " + quoted(value);
    line.solve.kicks = iterations;
  } else if (name == "--seed") {
    return readSeed(value, line.solve.seed);
  } else if (name == "--threads") {
    unsigned threads = 0;
    if (Failure problem = readThreads(value, threads)) return problem;
    line.solve.threads = static_cast<std::int32_t>(threads);
  } else if (name == "--start") {
    line.startFile = std::string(value);
  } else if (name == "--format") {
    if (value == "brenvik") {
      line.format = TourFormat::brenvik;
    } else if (value == "tsplib") {
      line.format = TourFormat::tsplib;
    } else {
      return "--format needs brenvik or tsplib, not " + quoted(value);
    }
  } else {
    line.action = Action::check;
    line.tourFiles = {std::string(value)};
  }
  return std::nullopt;
}

} // namespace

ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  ParsedCommandLine parsed;
  CommandLine& line = parsed.line;
  line.solve.threads = static_cast<std::int32_t>(defaultThreadCount());
  WalkedArguments walked =
      walkArguments(arguments, {FLAGS, VALUED}, [&line](std::string_view name, std::string_view value) {
        return setOption(line, name, value);
      });
  parsed.askedFor = walked.askedFor;
  if (walked.askedFor != AskedFor::nothing) return parsed;
  if (walked.usageError) {
    parsed.usageError = std::move(walked.usageError);
    return parsed;
  }
  const std::vector<std::string_view>& files = walked.files;
  if (line.action == Action::check && !line.startFile.empty()) {
    parsed.usageError = "--check and --start do not go together";
    return parsed;
  }
  if (files.empty()) {
    parsed.usageError = "no dot file given";
    return parsed;
  }
  if (line.action == Action::check) {
    if (files.size() > 1) parsed.usageError = "too many file names";
    line.dotsFiles = {std::string(files[0])};
    return parsed;
  }
  bool severalDots = files.size() > 1 && std::all_of(files.begin() + 1, files.end(), namesDotFile);
  if (!severalDots) {
    if (files.size() > 2) {
      parsed.usageError = "too many file names";
      return parsed;
    }
    line.dotsFiles = {std::string(files[0])};
    line.tourFiles = {files.size() == 2 ? std::string(files[1]) : defaultTourFile(files[0])};
    return parsed;
  }
  if (files.size() > MOST_DOT_FILES) {
    parsed.usageError = "at most 8 dot files at once";
    return parsed;
  }
  if (!line.startFile.empty()) {
    parsed.usageError = "--start takes one dot file";
    return parsed;
  }
  for (std::string_view dots : files) {
    std::string tour = defaultTourFile(dots);
    if (std::find(line.tourFiles.begin(), line.tourFiles.end(), tour) != line.tourFiles.end()) {
      parsed.usageError = "two dot files would have the same tour file " + quoted(tour);
      return parsed;
    }
    line.dotsFiles.emplace_back(dots);
    line.tourFiles.push_back(std::move(tour));
  }
  return parsed;
}

std::string defaultTourFile(std::string_view dotsFile) {
  std::size_t nameStart = dotsFile.rfind('/');
  nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
  std::size_t dot = dotsFile.rfind('.');
  // A leading dot marks a hidden name, not an extension.
  if (dot == std::string_view::npos || dot <= nameStart) return std::string(dotsFile) + ".cyc";
  return std::string(dotsFile.substr(0, dot)) + ".cyc";
}

bool namesDotFile(std::string_view fileName) {
  std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string_view extension = fileName.substr(dot + 1);
  auto is = [extension](std::string_view lower) {
    return std::equal(extension.begin(), extension.end(), lower.begin(), lower.end(),
                      [](char a, char b) { return a == b || (a >= 'A' && a <= 'Z' && a - 'A' + 'a' == b); });
  };
  return is("svg") || is("tsp");
}

SolveOptions shareOfSolve(const SolveOptions& solve, std::size_t dots, std::size_t allDots) {
  SolveOptions share = solve;
  double part = allDots == 0 ? 1.0 : static_cast<double>(dots) / static_cast<double>(allDots);
  share.seconds = solve.seconds * part;
  if (solve.kicks) share.kicks = static_cast<std::int64_t>(static_cast<double>(*solve.kicks) * part);
  return share;
}

} // namespace brenvik::tour
