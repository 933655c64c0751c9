// brenvik-plot: the tour through the dots drawn for pen plotters, lasers and cutters, in real units.

#include "plot/command_line.hpp"
#include "plot/inputs.hpp"
#include "plot/layers.hpp"
#include "plot/line_style.hpp"
#include "plot/page.hpp"
#include "plot/ribbon_pen.hpp"
#include "plot/ribbon_union.hpp"
#include "plot/svg_document.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace brenvik;

constexpr int SUCCESS = 0;
constexpr int FAILURE = 1;
constexpr int USAGE_ERROR = 2;

// Each block of a large ribbon becomes one path; this many vertices keep its data near 130 kB (and
// below 400 kB even at 24 bytes a vertex), well below the 1 MB paths that librsvg and xmllint refuse
// a few of in a row.
constexpr std::size_t BLOCK_VERTICES = 16000;

// Grid coordinates beyond this are too coarse for Clipper's exact arithmetic to stay quick.
constexpr double LARGEST_GRID_SPAN = 1e15;

constexpr std::size_t MOST_LAYERS = 100000;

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

int plot(const PlotOptions& options) {
  const auto started = std::chrono::steady_clock::now();
  PlotInput input;
  if (auto failure = readPlotInput(options.dotsFile, options.tourFile, input)) return fail(*failure);

  const Unit unit = documentUnit(options);
  const double pen = convertLength(options.pen, unit);
  const Bounds ink = inkBounds(input.stops, options.style != Style::line);
  PageLayout layout;
  if (auto failure = layoutPage(options, ink, options.style == Style::line ? pen / 2 : 0, layout))
    return fail(*failure);

  RibbonSettings settings;
  settings.grid = Grid{ink.minX, ink.minY, 1000 * std::max(1.0, layout.scale)};
  settings.tolerance = options.tolerance;
  settings.threads = options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
  if (std::max(ink.maxX - ink.minX, ink.maxY - ink.minY) * settings.grid.unitsPerDot > LARGEST_GRID_SPAN)
    return fail("the drawing spans too many thousandths of a unit");

  std::vector<Stroke> strokes;
  std::vector<std::vector<Stroke>> shapes;
  if (options.style == Style::line) {
    strokes = tourLine(input.stops, layout);
  } else {
    if (options.style == Style::ribbon) {
      settings.blockVertices = BLOCK_VERTICES;
      for (const ClipperLib::Paths& block : ribbonOutline(input.stops, settings).blocks)
        shapes.push_back(ringsOnPage(block, settings.grid, layout));
    } else {
      strokes =
          ribbonPenStrokes(input.stops, settings.grid, layout, pen, options.tolerance, settings.threads);
    }
  }

  double inkLength = 0;
  double travel = 0;
  for (const Stroke& s : strokes) inkLength += strokeLength(s);
  travel = penUpTravel(strokes);
  for (const std::vector<Stroke>& rings : shapes) {
    for (const Stroke& s : rings) inkLength += strokeLength(s);
    travel += penUpTravel(rings);
  }

  DocumentFacts facts;
  DocumentText document;
  std::size_t layerCount = 0;
  if (options.style == Style::ribbon) {
    document = fillDocument(layout, shapes, facts);
  } else {
    std::vector<Layer> layers;
    if (options.split) {
      const double most = convertLength(*options.split, unit);
      if (inkLength / most > static_cast<double>(MOST_LAYERS))
        return fail("--split makes more than 100000 layers");
      layers = splitIntoLayers(strokes, most);
      layerCount = layers.size();
    } else {
      layers.push_back(Layer{std::move(strokes), inkLength});
    }
    document = strokeDocument(layout, pen, layers, options.split.has_value(), facts);
  }
  if (auto failure = writeDocumentFile(options.outFile, document)) return fail(*failure);

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const std::string unitText(unitName(unit));
  std::string report = std::to_string(input.dotCount) + " dots, " + std::string(styleName(options.style)) +
                       ", " + shortNumber(layout.width) + " x " + shortNumber(layout.height) + " " +
                       unitText + ", ink " + shortNumber(inkLength) + " " + unitText + ", pen-up " +
                       shortNumber(travel) + " " + unitText + ", " + std::to_string(facts.paths) +
                       (facts.paths == 1 ? " path" : " paths");
  if (options.split) report += ", " + std::to_string(layerCount) + (layerCount == 1 ? " layer" : " layers");
  report += ", " + shortNumber(seconds) + " s";
  say(report);
  return SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
  prepareProcess();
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
