#include "plot/command_line.hpp"

#include "format/whole_text.hpp"
#include "platform/command_options.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

namespace brenvik {

namespace {

std::string quoted(std::string_view value) {
  std::string text(1, '"');
  text.append(value);
  text += '"';
  return text;
}

std::optional<std::string> setLength(std::optional<Length>& target, std::string_view name,
                                     std::string_view value) {
  target = parseLength(value);
  if (!target)
    return std::string(name) + " needs a length with a unit (mm, cm, in, pt or px), not " + quoted(value);
  return std::nullopt;
}

constexpr std::string_view VALUED[] = {"--style", "--width", "--height",    "--fit",    "--margin",
                                       "--pen",   "--split", "--tolerance", "--threads"};

Failure setOption(PlotOptions& options, std::string_view name, std::string_view value) {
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
  if (name == "--tolerance") {
    if (!parseWholeText(value, options.tolerance) || !std::isfinite(options.tolerance) ||
        options.tolerance <= 0)
      return "--tolerance needs a positive number of dot units, not " + quoted(value);
    return std::nullopt;
  }
  std::uint32_t threads = 0;
  if (!parseWholeText(value, threads) || threads == 0 || threads > 256)
    return "--threads needs a whole number from 1 to 256, not " + quoted(value);
  options.threads = threads;
  return std::nullopt;
}

std::optional<std::string> checkCombination(const PlotOptions& options) {
  if (options.fit && (options.width || options.height))
    return std::string("--fit sets the whole page: give it without --width and --height");
  if (options.pen.value <= 0) return std::string("--pen needs a width above 0");
  if (options.split && options.split->value <= 0) return std::string("--split needs a length above 0");
  if (options.split && options.style == Style::ribbon)
    return std::string("--split is for pens: --style line or ribbon-pen");
  return std::nullopt;
}

} // namespace

ParsedPlotOptions parsePlotOptions(std::span<const std::string_view> arguments) {
  ParsedPlotOptions parsed;
  PlotOptions& options = parsed.options;
  WalkedArguments walked =
      walkArguments(arguments, {{}, VALUED}, [&options](std::string_view name, std::string_view value) {
        return setOption(options, name, value);
      });
  if (walked.askedFor != AskedFor::nothing) {
    options.action = walked.askedFor == AskedFor::help ? PlotAction::help : PlotAction::version;
    return parsed;
  }
  if (walked.usageError) {
    parsed.usageError = std::move(walked.usageError);
    return parsed;
  }
  const std::vector<std::string_view>& files = walked.files;
  if (files.size() != 3) {
    parsed.usageError = files.size() < 3 ? "DOTS, TOUR and OUT.svg are needed" : "too many file names";
    return parsed;
  }
  options.dotsFile = std::string(files[0]);
  options.tourFile = std::string(files[1]);
  options.outFile = std::string(files[2]);
  parsed.usageError = checkCombination(options);
  return parsed;
}

Unit documentUnit(const PlotOptions& options) {
  if (options.fit) return options.fit->height.unit;
  if (options.width) return options.width->unit;
  if (options.height) return options.height->unit;
  return Unit::px;
}

} // namespace brenvik
