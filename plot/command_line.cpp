#include "plot/command_line.hpp"

#include "format/whole_text.hpp"
#include "platform/command_options.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

namespace brenvik::plot {

namespace {

std::optional<std::string> setLength(std::optional<Length>& target, std::string_view name,
                                     std::string_view value) {
  target = parseLength(value);
  if (!target)
    return std::string(name) + " needs a length with a unit (mm, cm, in, pt or px), not " + quoted(value);
  return std::nullopt;
}

constexpr std::string_view FLAGS[] = {"--reverse", "--estimate"};

constexpr std::string_view VALUED[] = {
    "--style",        "--width",       "--height",  "--fit",    "--margin",   "--pen",
    "--split",        "--tolerance",   "--threads", "--format", "--feed",     "--pen-up",
    "--pen-down",     "--laser",       "--travel",  "--accel",  "--junction", "--pen-delay",
    "--steps-per-mm", "--pause-every", "--from",    "--colours"};

// A figure of the machine: a number above 0 (or, with `zeroToo`, 0 or more) up to a million.
bool setFigure(std::string_view text, double& target, bool zeroToo) {
  double value = 0;
  if (!parseWholeText(text, value) || !(value > 0 || (zeroToo && value == 0)) || !(value <= 1e6))
    return false;
  target = value;
  return true;
}

struct Figure {
  std::string_view name;
  double MachineMotion::*field;
  bool zeroToo;
  std::string_view needs;
};

constexpr Figure MOTION_FIGURES[] = {
    {"--travel", &MachineMotion::travel, false, "a speed in mm/min above 0"},
    {"--accel", &MachineMotion::accel, false, "an acceleration in mm/s^2 above 0"},
    {"--junction", &MachineMotion::junction, true, "a junction deviation in mm, 0 or more"},
    {"--pen-delay", &MachineMotion::penDelay, true, "seconds, 0 or more"},
    {"--steps-per-mm", &MachineMotion::stepsPerMm, false, "a number of steps above 0"},
};

// One line of G-code: printable text without line breaks.
bool oneCommand(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

Failure setOption(CommandLine& options, std::string_view name, std::string_view value) {
  if (name == "--style") {
    if (value == "line") {
      options.style = Style::line;
    } else if (value == "ribbon") {
      options.style = Style::ribbon;
    } else if (value == "ribbon-pen") {
      options.style = Style::ribbonPen;
    } else {
      return "--style is line, ribbon or ribbon-pen, not " + quoted(value);
    }
    return std::nullopt;
  }
  if (name == "--width") return setLength(options.width, name, value);
  if (name == "--height") return setLength(options.height, name, value);
  if (name == "--split") return setLength(options.split, name, value);
  if (name == "--pause-every") return setLength(options.pauseEvery, name, value);
  if (name == "--reverse" || name == "--estimate") {
    (name == "--reverse" ? options.reverse : options.estimate) = true;
    return std::nullopt;
  }
  if (name == "--margin" || name == "--pen") {
    std::optional<Length> length;
    if (auto error = setLength(length, name, value)) return error;
    (name == "--pen" ? options.pen : options.margin) = *length;
    return std::nullopt;
  }
  if (name == "--fit") {
    options.fit = parsePageFit(value);
    if (!options.fit) return "--fit needs WxH with a unit, such as 210x297mm, not " + quoted(value);
    return std::nullopt;
  }
  if (name == "--format") {
    if (value == "svg") {
      options.format = OutputFormat::svg;
    } else if (value == "gcode") {
      options.format = OutputFormat::gcode;
    } else if (value == "hpgl") {
      options.format = OutputFormat::hpgl;
    } else {
      return "--format is svg, gcode or hpgl, not " + quoted(value);
    }
    return std::nullopt;
  }
  if (name == "--feed") {
    if (!setFigure(value, options.machine.feed, false))
      return "--feed needs a speed in mm/min above 0, not " + quoted(value);
    return std::nullopt;
  }
  if (name == "--laser") {
    double power = 0;
    if (!setFigure(value, power, false)) return "--laser needs a power (S) above 0, not " + quoted(value);
    options.machine.laserPower = power;
    return std::nullopt;
  }
  for (const Figure& figure : MOTION_FIGURES)
    if (name == figure.name) {
      if (!setFigure(value, options.motion.*figure.field, figure.zeroToo))
        return std::string(name) + " needs " + std::string(figure.needs) + ", not " + quoted(value);
      return std::nullopt;
    }
  if (name == "--from") {
    std::uint32_t part = 0;
    if (!parseWholeText(value, part) || part == 0)
      return "--from needs a part number from 1 on, not " + quoted(value);
    options.fromPart = part;
    return std::nullopt;
  }
  if (name == "--pen-up" || name == "--pen-down") {
    if (!oneCommand(value)) return std::string(name) + " needs one line of G-code, not " + quoted(value);
    (name == "--pen-up" ? options.machine.penUp : options.machine.penDown) = std::string(value);
    return std::nullopt;
  }
  if (name == "--colours") {
    if (!readColourList(value, options.colours.emplace()))
      return "--colours needs colours #rrggbb separated by commas, not " + quoted(value);
    return std::nullopt;
  }
  if (name == "--tolerance") {
    if (!parseWholeText(value, options.tolerance) || !std::isfinite(options.tolerance) ||
        options.tolerance <= 0)
      return "--tolerance needs a positive number of dot units, not " + quoted(value);
    return std::nullopt;
  }
  return readThreads(value, options.threads);
}

std::optional<std::string> checkCombination(const CommandLine& options) {
  if (options.fit && (options.width || options.height))
    return std::string("--fit sets the whole page: give it without --width and --height");
  if (options.pen.value <= 0) return std::string("--pen needs a width above 0");
  if (options.split && options.split->value <= 0) return std::string("--split needs a length above 0");
  if (options.split && options.style == Style::ribbon)
    return std::string("--split is for pens: --style line or ribbon-pen");
  if (options.format == OutputFormat::gcode && options.style == Style::ribbon)
    return std::string("--format gcode is for pens: --style line or ribbon-pen");
  if (options.pauseEvery && options.pauseEvery->value <= 0)
    return std::string("--pause-every needs a length above 0");
  if (options.pauseEvery && options.split)
    return std::string("--split and --pause-every both cut the ink into parts: give one of them");
  if (options.pauseEvery && options.format != OutputFormat::gcode)
    return std::string("--pause-every is for G-code: --format gcode");
  if (options.pauseEvery && options.style == Style::ribbon)
    return std::string("--pause-every is for pens: --style line or ribbon-pen");
  if (options.fromPart > 1 && !options.split && !options.pauseEvery)
    return std::string("--from counts the parts of --split or --pause-every: give one of them");
  if (options.reverse && options.style == Style::ribbon)
    return std::string("--reverse is for pens: --style line or ribbon-pen");
  if (options.colours && options.colours->size() != options.pens.size())
    return "--colours names " + std::to_string(options.colours->size()) +
           (options.colours->size() == 1 ? " colour for " : " colours for ") +
           std::to_string(options.pens.size()) + (options.pens.size() == 1 ? " pen" : " pens");
  if (options.machine.laserPower && options.format != OutputFormat::gcode)
    return std::string("--laser is for G-code: --format gcode");
  const MachineCommands pen;
  if (options.machine.laserPower &&
      (options.machine.penUp != pen.penUp || options.machine.penDown != pen.penDown))
    return std::string("--laser writes no pen commands: give it without --pen-up and --pen-down");
  return std::nullopt;
}

} // namespace

ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  ParsedCommandLine parsed;
  CommandLine& options = parsed.line;
  WalkedArguments walked =
      walkArguments(arguments, {FLAGS, VALUED}, [&options](std::string_view name, std::string_view value) {
        return setOption(options, name, value);
      });
  parsed.askedFor = walked.askedFor;
  if (walked.askedFor != AskedFor::nothing) return parsed;
  if (walked.usageError) {
    parsed.usageError = std::move(walked.usageError);
    return parsed;
  }
  const std::vector<std::string_view>& files = walked.files;
  // DOTS TOUR pairs, one a pen, then OUT: an even count is one name too many.
  if (files.size() < 3 || files.size() % 2 == 0) {
    parsed.usageError = files.size() < 3 ? "DOTS, TOUR and OUT are needed" : "too many file names";
    return parsed;
  }
  if (files.size() / 2 > MOST_PENS) {
    parsed.usageError = "at most " + std::to_string(MOST_PENS) + " pens (DOTS TOUR pairs), not " +
                        std::to_string(files.size() / 2);
    return parsed;
  }
  for (std::size_t i = 0; i + 1 < files.size(); i += 2)
    options.pens.push_back({std::string(files[i]), std::string(files[i + 1])});
  options.outFile = std::string(files.back());
  parsed.usageError = checkCombination(options);
  return parsed;
}

Unit documentUnit(const CommandLine& options) {
  if (options.fit) return options.fit->height.unit;
  if (options.width) return options.width->unit;
  if (options.height) return options.height->unit;
  return Unit::px;
}

} // namespace brenvik::plot
