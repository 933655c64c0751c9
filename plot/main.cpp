// brenvik-plot: the tour through the dots drawn for pen plotters, lasers and cutters, in real units.
// A thin shell: the files, the console and the exit status around plotDrawing.

#include "platform/signals.hpp"
#include "plot/command_line.hpp"
#include "plot/inputs.hpp"
#include "plot/plot_drawing.hpp"
#include "plot/short_number.hpp"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace brenvik;

constexpr int SUCCESS = 0;
constexpr int FAILURE = 1;
constexpr int USAGE_ERROR = 2;

void say(std::string_view text) {
  std::string line = "brenvik-plot: ";
  line.append(text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

int fail(std::string_view message) {
  say(message);
  return FAILURE;
}

std::string_view styleName(Style style) {
  return style == Style::line ? "line" : style == Style::ribbon ? "ribbon" : "ribbon-pen";
}

std::optional<std::string> writeDocuments(const PlotOptions& options, const PlotDrawing& drawing) {
  if (drawing.documents.size() == 1) return writeDocumentFile(options.outFile, drawing.documents[0]);
  for (std::size_t i = 0; i < drawing.documents.size(); ++i)
    if (auto failure = writeDocumentFile(layerFileName(options.outFile, i + 1), drawing.documents[i]))
      return failure;
  return std::nullopt;
}

std::string report(const PlotOptions& options, std::int32_t dots, const PlotDrawing& drawing,
                   double seconds) {
  const std::string unit(unitName(drawing.layout.unit));
  std::string text = std::to_string(dots) + " dots, " + std::string(styleName(options.style)) + ", " +
                     shortNumber(drawing.layout.width) + " x " + shortNumber(drawing.layout.height) + " " +
                     unit + ", ink " + shortNumber(drawing.inkLength) + " " + unit + ", pen-up " +
                     shortNumber(drawing.penUpTravel) + " " + unit + ", ";
  if (options.format == OutputFormat::gcode) {
    text += "G-code";
  } else {
    text += std::to_string(drawing.paths) + (drawing.paths == 1 ? " path" : " paths");
  }
  if (options.split)
    text += ", " + std::to_string(drawing.layers) + (drawing.layers == 1 ? " layer" : " layers");
  return text + ", " + shortNumber(seconds) + " s";
}

int plot(const PlotOptions& options) {
  const auto started = std::chrono::steady_clock::now();
  PlotInput input;
  if (auto failure = readPlotInput(options.dotsFile, options.tourFile, input)) return fail(*failure);
  PlotDrawing drawing;
  if (auto failure = plotDrawing(options, input.stops, drawing)) return fail(*failure);
  if (auto failure = writeDocuments(options, drawing)) return fail(*failure);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  say(report(options, input.dotCount, drawing, seconds));
  return SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
  installInterruptHandlers();
  std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  ParsedPlotOptions parsed = parsePlotOptions(arguments);
  if (parsed.usageError) {
    say(*parsed.usageError);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(PLOT_USAGE.size()), PLOT_USAGE.data());
    return USAGE_ERROR;
  }
  if (parsed.options.action == PlotAction::help) {
    std::fwrite(PLOT_HELP_TEXT.data(), 1, PLOT_HELP_TEXT.size(), stdout);
    return std::fflush(stdout) == 0 ? SUCCESS : FAILURE;
  }
  if (parsed.options.action == PlotAction::version) {
    std::fputs("brenvik-plot " BRENVIK_VERSION "\n", stdout);
    return std::fflush(stdout) == 0 ? SUCCESS : FAILURE;
  }
  return plot(parsed.options);
}
