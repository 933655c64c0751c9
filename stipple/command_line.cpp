#include "stipple/command_line.hpp"

#include "format/whole_text.hpp"
#include "platform/command_options.hpp"

#include <cmath>
#include <vector>

namespace brenvik {

namespace {

constexpr unsigned MOST_THREADS = 256;

std::string quoted(std::string_view value) {
  std::string text(1, '"');
  text.append(value);
  text += '"';
  return text;
}

bool parseLength(std::string_view value, double& length) {
  return parseWholeText(value, length) && std::isfinite(length) && length >= 0;
}

// Sets the option `name` from `value`; the problem when the value does not fit it.
constexpr std::string_view FLAGS[] = {"--invert", "--no-overlap"};
constexpr std::string_view VALUED[] = {"--gamma", "--levels",     "--rmin",    "--rmax",    "--width",
                                       "--seed",  "--iterations", "--seconds", "--threads", "--picture"};

Failure setOption(StippleCommand& command, std::string_view name, std::string_view value) {
  if (name == "--invert") {
    command.tone.invert = true;
  } else if (name == "--no-overlap") {
    command.noOverlap = true;
  } else if (name == "--gamma") {
    double gamma = 0;
    if (!parseWholeText(value, gamma) || !std::isfinite(gamma) || gamma <= 0)
      return "--gamma needs a number above 0, not " + quoted(value);
    command.tone.gamma = gamma;
  } else if (name == "--levels") {
    const std::size_t comma = value.find(',');
    double black = 0, white = 0;
    if (comma == std::string_view::npos || !parseLength(value.substr(0, comma), black) ||
        !parseLength(value.substr(comma + 1), white) || white > 255 || black >= white)
      return "--levels needs BLACK,WHITE with 0 <= BLACK < WHITE <= 255, not " + quoted(value);
    command.tone.black = black;
    command.tone.white = white;
  } else if (name == "--rmin" || name == "--rmax") {
    double radius = 0;
    if (!parseLength(value, radius)) return std::string(name) + " needs a length, not " + quoted(value);
    (name == "--rmin" ? command.smallestRadius : command.largestRadius) = radius;
  } else if (name == "--width") {
    double width = 0;
    if (!parseLength(value, width) || width <= 0 || width > 1e6)
      return "--width needs a length above 0 and up to 1000000, not " + quoted(value);
    command.width = width;
  } else if (name == "--seed") {
    if (!parseWholeText(value, command.seed)) return "--seed needs a whole number, not " + quoted(value);
  } else if (name == "--iterations") {
    int iterations = 0;
    if (!parseWholeText(value, iterations) || iterations < 0)
      return "--iterations needs a whole number, not " + quoted(value);
    command.iterations = iterations;
  } else if (name == "--seconds") {
    double seconds = 0;
    if (!parseWholeText(value, seconds) || !std::isfinite(seconds) || seconds <= 0)
      return "--seconds needs a number of seconds above 0, not " + quoted(value);
    command.seconds = seconds;
  } else if (name == "--threads") {
    unsigned threads = 0;
    if (!parseWholeText(value, threads) || threads == 0 || threads > MOST_THREADS)
      return "--threads needs a whole number from 1 to 256, not " + quoted(value);
    command.threads = threads;
  } else {
    if (value == "sphere") {
      command.picture = Picture::sphere;
    } else if (value == "ramp") {
      command.picture = Picture::ramp;
    } else {
      return "--picture needs sphere or ramp, not " + quoted(value);
    }
  }
  return std::nullopt;
}

} // namespace

ParsedStippleCommand parseStippleCommand(std::span<const std::string_view> arguments) {
  ParsedStippleCommand parsed;
  StippleCommand& command = parsed.command;
  WalkedArguments walked =
      walkArguments(arguments, {FLAGS, VALUED}, [&command](std::string_view name, std::string_view value) {
        return setOption(command, name, value);
      });
  if (walked.askedFor != AskedFor::nothing) {
    command.action = walked.askedFor == AskedFor::help ? StippleAction::help : StippleAction::version;
    return parsed;
  }
  if (walked.usageError) {
    parsed.usageError = std::move(walked.usageError);
    return parsed;
  }
  const std::vector<std::string_view>& files = walked.files;
  const std::size_t wanted = command.picture ? 2 : 3;
  if (files.size() != wanted) {
    parsed.usageError =
        command.picture ? "with --picture, give COUNT and DOTS.svg" : "give IMAGE, COUNT and DOTS.svg";
    return parsed;
  }
  const std::size_t first = command.picture ? 0 : 1;
  if (!command.picture) command.imageFile = std::string(files[0]);
  if (!parseWholeText(files[first], command.count) || command.count == 0 || command.count > MOST_DOTS) {
    parsed.usageError = "COUNT must be a whole number from 1 to 254999, not " + quoted(files[first]);
    return parsed;
  }
  command.dotsFile = std::string(files[first + 1]);
  if (command.smallestRadius && command.largestRadius && *command.smallestRadius > *command.largestRadius) {
    parsed.usageError = "--rmin must not be larger than --rmax";
    return parsed;
  }
  return parsed;
}

} // namespace brenvik
