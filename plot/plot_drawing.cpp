// The styles that fill the ribbon: its outline made with Clipper.

#include "plot/plot_drawing.hpp"

#include "platform/program_frame.hpp"
#include "plot/hpgl_document.hpp"
#include "plot/ribbon_pen.hpp"
#include "plot/ribbon_union.hpp"
#include "plot/svg_document.hpp"

#include <algorithm>

namespace brenvik::plot {

namespace {

// Each block of a large ribbon becomes one path; this many vertices keep its data near 130 kB (and
// below 400 kB even at 24 bytes a vertex), well below the 1 MB paths that librsvg and xmllint refuse
// a few of in a row.
constexpr std::size_t BLOCK_VERTICES = 16000;

// Grid coordinates beyond this are too coarse for Clipper's exact arithmetic to stay quick.
constexpr double LARGEST_GRID_SPAN = 1e15;

std::optional<std::string> ribbonDocument(const CommandLine& options, std::span<const PenDots> pens,
                                          const RibbonSettings& settings, PlotDrawing& drawing) {
  RibbonSettings blocks = settings;
  blocks.blockVertices = BLOCK_VERTICES;
  std::vector<std::vector<std::vector<Stroke>>> shapes(pens.size());
  drawing.inkLength = 0;
  drawing.penUpTravel = 0;
  // The rings in turn, as a cutter or a laser follows the outline: one part a pen.
  std::vector<Layer> outline;
  for (std::size_t p = 0; p < pens.size(); ++p) {
    Layer& rings = outline.emplace_back(Layer{{}, 0, p + 1, p});
    for (const ClipperLib::Paths& block : ribbonOutline(pens[p].stops, blocks).blocks) {
      shapes[p].push_back(ringsOnPage(block, settings.grid, drawing.layout));
      for (const Stroke& ring : shapes[p].back()) rings.length += strokeLength(ring);
      drawing.penUpTravel += penUpTravel(shapes[p].back());
    }
    drawing.inkLength += rings.length;
  }
  drawing.documents.clear();
  if (options.format == OutputFormat::svg && !options.estimate) {
    DocumentFacts facts;
    drawing.documents.push_back(fillDocument(drawing.layout, pens, shapes, facts));
    drawing.paths = facts.paths;
  }
  for (std::size_t p = 0; p < pens.size(); ++p)
    for (std::vector<Stroke>& block : shapes[p])
      for (Stroke& ring : block) outline[p].strokes.push_back(std::move(ring));
  timeDrawing(options, outline, pens.size(), drawing);
  if (options.format == OutputFormat::hpgl && !options.estimate)
    drawing.documents.push_back(hpglDocument(drawing.layout, outline));
  return std::nullopt;
}

} // namespace

std::optional<std::string> plotDrawing(const CommandLine& options, std::span<const PenDots> pens,
                                       PlotDrawing& drawing) {
  if (options.style == Style::line) return plotLineDrawing(options, pens, drawing);
  if (auto failure = placeOnPage(options, pens, drawing.layout)) return failure;
  const PageLayout& layout = drawing.layout;
  const Bounds ink = inkBounds(pens, true);
  RibbonSettings settings;
  settings.grid = Grid{ink.minX, ink.minY, 1000 * std::max(1.0, layout.scale)};
  settings.tolerance = options.tolerance;
  settings.threads = options.threads ? options.threads : defaultThreadCount();
  if (std::max(ink.maxX - ink.minX, ink.maxY - ink.minY) * settings.grid.unitsPerDot > LARGEST_GRID_SPAN)
    return std::string("the drawing spans too many thousandths of a unit");
  if (options.style == Style::ribbon) return ribbonDocument(options, pens, settings, drawing);
  const double pen = convertLength(options.pen, layout.unit);
  std::vector<std::vector<Stroke>> strokes;
  for (const PenDots& dots : pens)
    strokes.push_back(
        ribbonPenStrokes(dots.stops, settings.grid, layout, pen, settings.tolerance, settings.threads));
  return penDocuments(options, pens, std::move(strokes), drawing);
}

} // namespace brenvik::plot
