#pragma once
// brenvik-plot's work as one call on memory: the options and the dots in tour order in, the documents
// and the figures of the console line out. Nothing inside reads or writes a file, prints, or ends the
// process; a failure comes back as one line of text.

#include "plot/command_line.hpp"
#include "plot/layers.hpp"
#include "plot/page.hpp"
#include "plot/pens.hpp"
#include "plot/plot_arrays.hpp"
#include "plot/strokes.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brenvik::plot {

// A part of the ink, as --split or --pause-every cut it.
struct PartFigures {
  std::size_t number = 1; // counted from 1 along the whole drawing
  std::size_t pen = 0;    // whose ink it is, in the drawing order
  double inkLength = 0;
  std::size_t penLifts = 0;
  double seconds = 0;
};

// What one pen draws, of the parts written.
struct PenFigures {
  double inkLength = 0;
  std::size_t penLifts = 0;
  double seconds = 0;
};

struct PlotDrawing {
  // One document; with --split and G-code or HPGL, one a part. None with --estimate.
  std::vector<DocumentText> documents;
  PageLayout layout;
  double inkLength = 0;   // what the pen draws, or the ribbon outline's length, in the page's unit
  double penUpTravel = 0; // between strokes, or between outline rings
  std::size_t penLifts = 0;
  double seconds = 0;             // the plot time (plot/plot_time.hpp)
  std::size_t paths = 0;          // path elements of an SVG document
  std::vector<PartFigures> parts; // the parts written, with --split or --pause-every
  std::size_t partsInAll = 0;     // before --from left out the first ones
  std::vector<PenFigures> pens;   // in the drawing order
  bool badArguments = false;      // the failure is the command line's: --from past the last part
};

// Every style, for the pens in drawing order; the ribbons need Clipper (plot/plot_drawing.cpp).
std::optional<std::string> plotDrawing(const CommandLine& options, std::span<const PenDots> pens,
                                       PlotDrawing& drawing);

// The line style alone, which needs no polygon library (plot/line_drawing.cpp), for builds without
// one; the same document as plotDrawing's.
std::optional<std::string> plotLineDrawing(const CommandLine& options, std::span<const PenDots> pens,
                                           PlotDrawing& drawing);

// Where the document of a part goes when G-code or HPGL is split: OUT-1.gcode, OUT-2.gcode, ... (the
// number before the extension, or at the end of a name without one); with several pens the pen follows
// (OUT-1-yellow.gcode).
std::string layerFileName(const std::string& fileName, std::size_t layer);
std::string partFileName(const std::string& fileName, const PartFigures& part, std::span<const PenDots> pens);

// "ink 4000 mm, pen-up 120 mm, 3 pen lifts, plot time 20 min 5 s": the figures the report and the
// documents give (the pen-up travel where there is one).
std::string plotFigures(double inkLength, std::optional<double> penUpTravel, Unit unit, std::size_t penLifts,
                        double seconds);

// "part 2 of 5: ink 4000 mm, 3 pen lifts, plot time 20 min 5 s"
std::string partLine(const PartFigures& part, std::size_t partsInAll, Unit unit);

// "pen 1 of 3, yellow #ffff00: 120 dots, ink 4000 mm, 3 pen lifts, plot time 20 min 5 s"
std::string penLine(std::span<const PenDots> pens, std::size_t pen, const PenFigures& figures, Unit unit);

// ---- the steps that every style shares ----------------------------------------------------------

// Every pen's dots together, or with `withRadii` their discs; all zero without dots.
Bounds inkBounds(std::span<const PenDots> pens, bool withRadii);

// The page for every pen's dots together: around the pen's strokes for the line, around the discs for
// the ribbons.
std::optional<std::string> placeOnPage(const CommandLine& options, std::span<const PenDots> pens,
                                       PageLayout& layout);

// The documents for each pen's strokes in drawing order: SVG (one Inkscape layer a pen, with --split
// one a part), G-code or HPGL; the parts from --from on, each reversed with --reverse; the figures,
// and the plot time.
std::optional<std::string> penDocuments(const CommandLine& options, std::span<const PenDots> pens,
                                        std::vector<std::vector<Stroke>> strokes, PlotDrawing& drawing);

// The plot time of `parts` as the G-code writer lays them out, and each of `penCount` pens' figures,
// into `drawing`.
void timeDrawing(const CommandLine& options, std::span<const Layer> parts, std::size_t penCount,
                 PlotDrawing& drawing);

} // namespace brenvik::plot
