// The steps every style shares, and the line style: nothing here needs a polygon library.

#include "format/short_number.hpp"
#include "platform/file_name.hpp"
#include "plot/gcode_document.hpp"
#include "plot/hpgl_document.hpp"
#include "plot/layers.hpp"
#include "plot/line_style.hpp"
#include "plot/plot_drawing.hpp"
#include "plot/plot_time.hpp"
#include "plot/svg_document.hpp"

#include <algorithm>

namespace brenvik::plot {

namespace {

constexpr std::size_t MOST_LAYERS = 100000;

// Every coordinate is written in whole thousandths of the page's unit (format/short_number), which 64
// bits hold with room to spare up to here.
constexpr double MOST_PAGE_THOUSANDTHS = 1e15;

std::string_view styleName(Style style) {
  return style == Style::line ? "line" : style == Style::ribbon ? "ribbon" : "ribbon-pen";
}

std::string countOf(std::size_t count, std::string_view thing) {
  return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

// The pen-up travel from each stroke's end to the next one's start, from part to part.
double travelOf(const std::vector<Layer>& parts) {
  double travel = 0;
  const Stroke* last = nullptr;
  for (const Layer& part : parts)
    for (const Stroke& stroke : part.strokes) {
      if (last) travel += distance(strokeEnd(*last), stroke.points.front());
      last = &stroke;
    }
  return travel;
}

// The comment before part i's pause: the next pen where the pen changes, the next part with --split
// or --pause-every.
std::vector<std::string> pauseNotes(std::span<const PenDots> pens, const std::vector<Layer>& parts,
                                    const PlotDrawing& drawing) {
  const Unit unit = drawing.layout.unit;
  std::vector<std::string> notes(parts.size());
  for (std::size_t i = 1; i < parts.size(); ++i) {
    std::vector<std::string> next;
    if (parts[i].pen != parts[i - 1].pen)
      next.push_back(penLine(pens, parts[i].pen, drawing.pens[parts[i].pen], unit));
    if (!drawing.parts.empty()) next.push_back(partLine(drawing.parts[i], drawing.partsInAll, unit));
    notes[i] = "next: " + next.front() + (next.size() > 1 ? "; " + next.back() : "");
  }
  return notes;
}

void machineDocuments(const CommandLine& options, std::span<const PenDots> pens,
                      const std::vector<Layer>& parts, PlotDrawing& drawing) {
  const PageLayout& layout = drawing.layout;
  const Unit unit = layout.unit;
  const std::string page = std::string(styleName(options.style)) + ", " + shortNumber(layout.width) + " x " +
                           shortNumber(layout.height) + " " + std::string(unitName(unit));
  if (options.format == OutputFormat::hpgl && !options.split) {
    drawing.documents.push_back(hpglDocument(layout, parts));
    return;
  }
  for (std::size_t i = 0; options.split && i < parts.size(); ++i) {
    const std::span<const Layer> part(&parts[i], 1);
    std::string title = page + ", " + partLine(drawing.parts[i], drawing.partsInAll, unit);
    if (pens.size() > 1) title += ", " + penTitle(pens[parts[i].pen], parts[i].pen + 1, pens.size());
    drawing.documents.push_back(options.format == OutputFormat::hpgl
                                    ? hpglDocument(layout, part)
                                    : gcodeDocument(layout, part, options.machine, title, {}));
  }
  if (options.split) return;
  std::string title =
      page + ": " + plotFigures(drawing.inkLength, std::nullopt, unit, drawing.penLifts, drawing.seconds);
  if (pens.size() > 1)
    title += "; first: " + penLine(pens, parts.front().pen, drawing.pens[parts.front().pen], unit);
  drawing.documents.push_back(
      gcodeDocument(layout, parts, options.machine, title, pauseNotes(pens, parts, drawing)));
}

Bounds unionOf(const Bounds& a, const Bounds& b) {
  return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
          std::max(a.maxY, b.maxY)};
}

} // namespace

std::string layerFileName(const std::string& fileName, std::size_t layer) {
  return fileNameWith(fileName, std::to_string(layer));
}

std::string partFileName(const std::string& fileName, const PartFigures& part,
                         std::span<const PenDots> pens) {
  const std::string numbered = layerFileName(fileName, part.number);
  return pens.size() < 2 ? numbered : fileNameWith(numbered, penFileWord(pens[part.pen]));
}

std::string plotFigures(double inkLength, std::optional<double> penUpTravel, Unit unit, std::size_t penLifts,
                        double seconds) {
  const std::string unitText = " " + std::string(unitName(unit));
  std::string text = "ink " + shortNumber(inkLength) + unitText;
  if (penUpTravel) text += ", pen-up " + shortNumber(*penUpTravel) + unitText;
  return text + ", " + countOf(penLifts, "pen lift") + ", plot time " + durationText(seconds);
}

std::string partLine(const PartFigures& part, std::size_t partsInAll, Unit unit) {
  return "part " + std::to_string(part.number) + " of " + std::to_string(partsInAll) + ": " +
         plotFigures(part.inkLength, std::nullopt, unit, part.penLifts, part.seconds);
}

std::string penLine(std::span<const PenDots> pens, std::size_t pen, const PenFigures& figures, Unit unit) {
  return penTitle(pens[pen], pen + 1, pens.size()) + ": " + countOf(pens[pen].stops.size(), "dot") + ", " +
         plotFigures(figures.inkLength, std::nullopt, unit, figures.penLifts, figures.seconds);
}

Bounds inkBounds(std::span<const PenDots> pens, bool withRadii) {
  std::optional<Bounds> all;
  for (const PenDots& pen : pens)
    if (!pen.stops.empty()) {
      const Bounds ink = inkBounds(pen.stops, withRadii);
      all = all ? unionOf(*all, ink) : ink;
    }
  return all.value_or(Bounds{});
}

std::optional<std::string> placeOnPage(const CommandLine& options, std::span<const PenDots> pens,
                                       PageLayout& layout) {
  const bool line = options.style == Style::line;
  const double pen = convertLength(options.pen, documentUnit(options));
  if (auto failure = layoutPage(options, inkBounds(pens, !line), line ? pen / 2 : 0, layout)) return failure;
  if (!(std::max(layout.width, layout.height) * 1000 <= MOST_PAGE_THOUSANDTHS))
    return std::string("the drawing spans too many thousandths of a unit");
  return std::nullopt;
}

void timeDrawing(const CommandLine& options, std::span<const Layer> parts, std::size_t penCount,
                 PlotDrawing& drawing) {
  const PlotTime time = timeParts(machineFrame(drawing.layout), parts, options.machine.feed, options.motion,
                                  options.machine.laserPower.has_value(), options.split.has_value());
  drawing.seconds = time.seconds;
  drawing.penLifts = time.lifts;
  drawing.pens.assign(penCount, PenFigures{});
  for (std::size_t i = 0; i < parts.size(); ++i) {
    PenFigures& pen = drawing.pens[parts[i].pen];
    pen.inkLength += parts[i].length;
    pen.penLifts += time.partLifts[i];
    pen.seconds += time.partSeconds[i];
  }
  drawing.parts.clear();
  if (!options.split && !options.pauseEvery) return;
  for (std::size_t i = 0; i < parts.size(); ++i)
    drawing.parts.push_back(
        {parts[i].number, parts[i].pen, parts[i].length, time.partLifts[i], time.partSeconds[i]});
}

std::optional<std::string> penDocuments(const CommandLine& options, std::span<const PenDots> pens,
                                        std::vector<std::vector<Stroke>> strokes, PlotDrawing& drawing) {
  const PageLayout& layout = drawing.layout;
  const std::optional<Length>& cut = options.split ? options.split : options.pauseEvery;
  std::vector<Layer> parts;
  for (std::size_t pen = 0; pen < strokes.size(); ++pen) {
    double ink = 0;
    for (const Stroke& s : strokes[pen]) ink += strokeLength(s);
    std::vector<Layer> penParts;
    if (cut) {
      const double most = convertLength(*cut, layout.unit);
      if ((ink / most) + static_cast<double>(parts.size()) > static_cast<double>(MOST_LAYERS))
        return std::string(options.split ? "--split" : "--pause-every") + " makes more than 100000 parts";
      penParts = splitIntoLayers(strokes[pen], most);
    } else {
      penParts.push_back(Layer{std::move(strokes[pen]), ink, 1});
    }
    // Numbered along the whole drawing, every pen's parts after the last pen's.
    const std::size_t before = parts.size();
    for (Layer& part : penParts) {
      part.number += before;
      part.pen = pen;
      parts.push_back(std::move(part));
    }
  }
  drawing.partsInAll = parts.size();
  if (options.fromPart > parts.size()) {
    drawing.badArguments = true;
    return "--from " + std::to_string(options.fromPart) + " is past the last part: the drawing has " +
           countOf(parts.size(), "part");
  }
  parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(options.fromPart - 1));
  if (options.reverse) reverseLayers(parts);

  drawing.inkLength = 0;
  for (const Layer& part : parts) drawing.inkLength += part.length;
  drawing.penUpTravel = travelOf(parts);
  timeDrawing(options, parts, strokes.size(), drawing);
  drawing.documents.clear();
  if (options.estimate) return std::nullopt;
  if (options.format != OutputFormat::svg) {
    machineDocuments(options, pens, parts, drawing);
    return std::nullopt;
  }
  DocumentFacts facts;
  drawing.documents.push_back(strokeDocument(layout, convertLength(options.pen, layout.unit), parts,
                                             options.split.has_value(), facts, pens));
  drawing.paths = facts.paths;
  return std::nullopt;
}

std::optional<std::string> plotLineDrawing(const CommandLine& options, std::span<const PenDots> pens,
                                           PlotDrawing& drawing) {
  if (auto failure = placeOnPage(options, pens, drawing.layout)) return failure;
  std::vector<std::vector<Stroke>> strokes;
  for (const PenDots& pen : pens) strokes.push_back(tourLine(pen.stops, drawing.layout));
  return penDocuments(options, pens, std::move(strokes), drawing);
}

} // namespace brenvik::plot
