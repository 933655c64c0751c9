#pragma once
// The options and file names of brenvik-plot.

#include "dots/pen_colour.hpp"
#include "platform/command_options.hpp"
#include "platform/failure.hpp"
#include "platform/program_frame.hpp"
#include "plot/units.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik::plot {

enum class Style { line, ribbon, ribbonPen };

enum class OutputFormat { svg, gcode, hpgl };

// What a G-code document sends the machine; every command is one line of its own.
struct MachineCommands {
  double feed = 3000; // mm/min for drawing moves
  std::string penUp = "G0 Z5";
  std::string penDown = "G0 Z0";
  std::optional<double> laserPower; // S for GRBL's laser mode, in place of the pen commands
};

// The machine beyond what the G-code says, for the plot time; the defaults suit a hobby pen plotter
// with belts.
struct MachineMotion {
  double travel = 6000;   // mm/min: each axis's fastest, at which the pen-up travel (G0) runs
  double accel = 500;     // mm/s^2 on each axis
  double junction = 0.01; // mm: the junction deviation
  double penDelay = 0.2;  // seconds for each pen lift and each drop
  double stepsPerMm = 80; // on each axis: the planner works on positions in whole steps
};

// One pen's files: its dots and their tour.
struct PenFiles {
  std::string dotsFile;
  std::string tourFile;
};

struct CommandLine {
  Style style = Style::line;
  std::optional<Length> width;
  std::optional<Length> height;
  std::optional<PageFit> fit;
  Length margin{10, Unit::px};
  Length pen{0.3, Unit::mm};
  std::optional<Length> split;
  double tolerance = 0.005; // in the dot file's units
  unsigned threads = 0;     // 0: one per core
  OutputFormat format = OutputFormat::svg;
  MachineCommands machine;
  MachineMotion motion;
  std::optional<Length> pauseEvery;
  std::size_t fromPart = 1; // the first part written
  bool reverse = false;
  bool estimate = false;                   // the report alone, no document
  std::optional<std::vector<Rgb>> colours; // the pens' colours in the order given, over the dot files'
  std::vector<PenFiles> pens;              // in the order given
  std::string outFile;
};

struct ParsedCommandLine {
  CommandLine line;
  AskedFor askedFor = AskedFor::nothing;
  Failure usageError; // set when the arguments make no sense
};

// `arguments` without the program's name.
ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments);

// The unit the document is measured in: the unit of the size that was asked for, px without one.
Unit documentUnit(const CommandLine& options);

inline const Program PLOT_PROGRAM{
    "brenvik-plot", "[options] DOTS TOUR [DOTS TOUR]... OUT",
    "Draws the closed tour TOUR through the dots of DOTS (read as brenvik reads them) for pen plotters,\n"
    "lasers and cutters, in real units, and writes OUT: an SVG document, G-code or HPGL. TOUR visits\n"
    "every dot once, in one of three formats: brenvik's own (one 0-based dot index a line), a TSPLIB\n"
    "tour (TOUR_SECTION, then the 1-based node numbers) or an index list (the number of dots, then the\n"
    "0-based indices). Lengths take a unit: mm, cm, in, pt or px (96 to the inch).\n"
    "\n"
    "In colour, DOTS TOUR [DOTS TOUR]... OUT: each pair is one pen (at most 8), all on one page at\n"
    "one scale, each in its colour (its dots' fill=\"#rrggbb\", black where they name none), the\n"
    "lightest first. SVG gets one Inkscape layer a pen, labelled with its number and name (\"1\n"
    "yellow\", \"2 #8b4513\"); G-code stops before each next pen with the pen up, a comment naming\n"
    "it and M0; HPGL takes each pen by its number (SP1, SP2, ...); --split makes one G-code or HPGL\n"
    "file a part and pen (OUT-1-yellow.gcode, OUT-2-cyan.gcode, ...). The report gives each pen's\n"
    "ink and plot time on a line of its own.\n"
    "\n"
    "options:\n"
    "  --style line        one closed path stroked with the pen (default)\n"
    "  --style ribbon      the outline of brenvik's +w ribbons, filled shapes without overlaps\n"
    "  --style ribbon-pen  the ribbon filled with pen strokes: its outline moved half a pen\n"
    "                      inwards, then a pen further at a time, and a stroke along the tour\n"
    "                      where the middle is left blank (where the ribbon is narrower than\n"
    "                      the pen, the stroke along the tour is all it gets)\n"
    "  --width L           the page this wide, the height following the drawing\n"
    "  --height L          the page this high, the width following the drawing\n"
    "  --fit WxH           the drawing scaled to fit a page of W by H (as 210x297mm), centred\n"
    "                      (without a size, one unit of the dot file is one px)\n"
    "  --margin L          from the ink to the page edge (default 10px)\n"
    "  --pen L             the pen's width (default 0.3mm)\n"
    "  --split L           cut the ink into parts of at most L drawn length, for pen refills\n"
    "                      (line and ribbon-pen): Inkscape layers, or one G-code or HPGL file a\n"
    "                      part (OUT-1.gcode, OUT-2.gcode, ...)\n"
    "  --pause-every L     G-code: after every L of drawn length the pen goes up, a comment names\n"
    "                      the next part, and the machine stops (M0) for a refill\n"
    "  --from N            only the parts from N on, of --split or --pause-every: to go on where\n"
    "                      a pen ran dry\n"
    "  --reverse           each part drawn the other way round\n"
    "  --tolerance T       largest distance between a true disc and its polygon, in dot units\n"
    "                      (default 0.005; ribbon-pen's discs need no more than a twentieth of\n"
    "                      the pen)\n"
    "  --threads N         threads for the ribbon (default: one per core); the document is the\n"
    "                      same\n"
    "  --format F          svg (default), gcode or hpgl. gcode, for GRBL-style machines (line and\n"
    "                      ribbon-pen): millimetres (G21), absolute coordinates (G90), the page's\n"
    "                      lower-left corner the origin and Y up, G0 with the pen up, G1 with it\n"
    "                      down. hpgl, for pen plotters and cutters (ribbon: its outline): IN, SP1,\n"
    "                      PU and PD in plotter units (40 to the mm) from the lower-left corner,\n"
    "                      SP0 at the end\n"
    "  --feed F            G-code: drawing speed in mm/min (default 3000)\n"
    "  --pen-up C          G-code: the line that lifts the pen (default \"G0 Z5\")\n"
    "  --pen-down C        G-code: the line that lowers it (default \"G0 Z0\")\n"
    "  --laser POWER       G-code for a laser in GRBL's laser mode ($32=1), in place of the pen\n"
    "                      commands: M4 (the power follows the speed), travel at S0, drawing at\n"
    "                      S POWER, no Z moves\n"
    "  --estimate          only the report, on standard output; OUT is not written\n"
    "  --colours C,...     the pens' colours, #rrggbb, one for each DOTS TOUR pair in their order\n"
    "                      (default: each dot file's fill, black where it names none)\n"
    "\n"
    "The report on standard error gives the ink, the pen-up travel, the pen lifts and the plot time:\n"
    "the time a GRBL-style controller takes, with its acceleration, its corner speeds and its\n"
    "planner's look-ahead of 15 moves, for every format. The machine for it (the defaults: a hobby\n"
    "pen plotter on belts):\n"
    "  --travel V          each axis's fastest, which pen-up travel (G0) runs at, in mm/min\n"
    "                      (default 6000)\n"
    "  --accel A           each axis's acceleration in mm/s^2 (default 500)\n"
    "  --junction D        junction deviation in mm (default 0.01)\n"
    "  --pen-delay S       seconds each pen lift and each drop takes (default 0.2)\n"
    "  --steps-per-mm N    each axis's steps to the mm (default 80)\n"
    "\n"
    "  --help              show this help\n"
    "  --version           show the version\n"};

} // namespace brenvik::plot
