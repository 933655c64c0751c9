// The styles that fill the ribbon: its outline made with Clipper.

#include "plot/plot_drawing.hpp"

#include "platform/program_frame.hpp"
#include "plot/hpgl_document.hpp"
#include "plot/in_parallel.hpp"
#include "plot/ribbon_pen.hpp"
#include "plot/ribbon_union.hpp"
#include "plot/svg_document.hpp"

#include <algorithm>
#include <iterator>
#include <span>

namespace brenvik::plot {

namespace {

// Each block of a large ribbon becomes one path; this many vertices keep its data near 130 kB (and
// below 400 kB even at 24 bytes a vertex), well below the 1 MB paths that librsvg and xmllint refuse
// a few of in a row.
constexpr std::size_t BLOCK_VERTICES = 16000;

// Grid coordinates beyond this are too coarse for Clipper's exact arithmetic to stay quick.
constexpr double LARGEST_GRID_SPAN = 1e15;

std::optional<std::string> ribbonDocument(const CommandLine& options, const Positions& stops,
                                          const RibbonSettings& settings, PlotDrawing& drawing) {
  RibbonSettings blocks = settings;
  blocks.blockVertices = BLOCK_VERTICES;
  // The rings in turn, as a cutter or a laser follows the outline; each block is a run of them.
  std::vector<Layer> outline{Layer{{}, 0, 1}};
  std::vector<Stroke>& rings = outline.front().strokes;
  std::vector<std::size_t> blockEnds;
  drawing.inkLength = 0;
  drawing.penUpTravel = 0;
  for (const ClipperLib::Paths& block : ribbonOutline(stops, blocks).blocks) {
    std::vector<Stroke> onPage = ringsOnPage(block, settings.grid, drawing.layout);
    for (const Stroke& ring : onPage) drawing.inkLength += strokeLength(ring);
    drawing.penUpTravel += penUpTravel(onPage);
    std::move(onPage.begin(), onPage.end(), std::back_inserter(rings));
    blockEnds.push_back(rings.size());
  }
  outline.front().length = drawing.inkLength;
  std::vector<std::span<const Stroke>> shapes;
  for (std::size_t b = 0; b < blockEnds.size(); ++b) {
    const std::size_t begin = b == 0 ? 0 : blockEnds[b - 1];
    shapes.emplace_back(rings.data() + begin, blockEnds[b] - begin);
  }
  drawing.documents.clear();
  // The document and the plot time only read the rings: one beside the other.
  const bool svg = options.format == OutputFormat::svg && !options.estimate;
  DocumentText document;
  DocumentFacts facts;
  inParallel(2, settings.threads, [&](std::size_t task) {
    if (task == 0 && svg) document = fillDocument(drawing.layout, shapes, facts);
    if (task == 1) timeDrawing(options, outline, drawing);
  });
  if (svg) {
    drawing.documents.push_back(std::move(document));
    drawing.paths = facts.paths;
  }
  if (options.format == OutputFormat::hpgl && !options.estimate)
    drawing.documents.push_back(hpglDocument(drawing.layout, outline.front().strokes));
  return std::nullopt;
}

} // namespace

std::optional<std::string> plotDrawing(const CommandLine& options, const Positions& stops,
                                       PlotDrawing& drawing) {
  if (options.style == Style::line) return plotLineDrawing(options, stops, drawing);
  if (auto failure = placeOnPage(options, stops, drawing.layout)) return failure;
  const PageLayout& layout = drawing.layout;
  const Bounds ink = inkBounds(stops, true);
  RibbonSettings settings;
  settings.grid = Grid{ink.minX, ink.minY, 1000 * std::max(1.0, layout.scale)};
  settings.tolerance = options.tolerance;
  settings.threads = options.threads ? options.threads : defaultThreadCount();
  if (std::max(ink.maxX - ink.minX, ink.maxY - ink.minY) * settings.grid.unitsPerDot > LARGEST_GRID_SPAN)
    return std::string("the drawing spans too many thousandths of a unit");
  if (options.style == Style::ribbon) return ribbonDocument(options, stops, settings, drawing);
  const double pen = convertLength(options.pen, layout.unit);
  return penDocuments(
      options, ribbonPenStrokes(stops, settings.grid, layout, pen, settings.tolerance, settings.threads),
      drawing);
}

} // namespace brenvik::plot
