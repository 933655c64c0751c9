#include "tour/command_line.hpp"

#include "format/whole_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <thread>

namespace brenvik {

namespace {

std::optional<std::string> setOption(CommandLine& line, std::string_view name, std::string_view value) {
  if (name == "--seconds") {
    double seconds = 0;
    if (!parseWholeText(value, seconds) || !std::isfinite(seconds) || seconds < 0)
      return "--seconds needs a number of seconds, not \"" + std::string(value) + "\"";
    line.solve.seconds = seconds;
  } else if (name == "--iterations") {
    std::int64_t iterations = 0;
    if (!parseWholeText(value, iterations) || iterations < 0)
      return "--iterations needs a whole number, not \"" + std::string(value) + "\"";
    line.solve.iterations = iterations;
  } else if (name == "--seed") {
    std::uint64_t seed = 0;
    if (!parseWholeText(value, seed))
      return "--seed needs a whole number, not \"" + std::string(value) + "\"";
    line.solve.seed = seed;
  } else if (name == "--threads") {
    std::int32_t threads = 0;
    if (!parseWholeText(value, threads) || threads < 1)
      return "--threads needs a whole number above 0, not \"" + std::string(value) + "\"";
    line.solve.threads = threads;
  } else {
    line.action = Action::check;
    line.tourFile = std::string(value);
  }
  return std::nullopt;
}

bool takesValue(std::string_view name) {
  return name == "--seconds" || name == "--iterations" || name == "--seed" || name == "--threads" ||
         name == "--check";
}

} // namespace

ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  ParsedCommandLine parsed;
  CommandLine& line = parsed.line;
  line.solve.threads = static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::string_view> files;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      files.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      line.action = Action::help;
      return parsed;
    } else if (argument == "--version") {
      line.action = Action::version;
      return parsed;
    } else if (argument == "--quick") {
      line.solve.quick = true;
    } else {
      std::string_view name = argument.substr(0, argument.find('='));
      if (!takesValue(name)) {
        parsed.usageError = "unknown option " + std::string(argument);
        return parsed;
      }
      std::string_view value;
      if (name.size() < argument.size()) {
        value = argument.substr(name.size() + 1);
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        parsed.usageError = std::string(name) + " needs a value";
        return parsed;
      }
      if (auto error = setOption(line, name, value)) {
        parsed.usageError = std::move(error);
        return parsed;
      }
    }
  }
  std::size_t most = line.action == Action::check ? 1 : 2;
  if (files.empty()) {
    parsed.usageError = "no dot file given";
  } else if (files.size() > most) {
    parsed.usageError = "too many file names";
  } else {
    line.dotsFile = std::string(files[0]);
    if (line.action == Action::solve)
      line.tourFile = files.size() == 2 ? std::string(files[1]) : defaultTourFile(files[0]);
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

} // namespace brenvik
