// What the page's Web Workers call in brenvik.wasm: each call is one step of the work, photograph to dots
// to tour to drawing, on memory held here between calls, one pen's work after another; and the picture
// as the stippler will see it, for the painter. Nothing here touches a file or the console; a worker
// hands bytes in through the input buffer and takes each result's bytes out by pointer and size.

#include "dots/position_table.hpp"
#include "dots/scan_failure.hpp"
#include "driver/memory_conversion.hpp"
#include "interchange/tour_files.hpp"
#include "platform/failure.hpp"
#include "plot/command_line.hpp"
#include "plot/plot_drawing.hpp"
#include "stipple/colour_image.hpp"
#include "stipple/grey_image.hpp"
#include "stipple/levels.hpp"
#include "stipple/pen_stippler.hpp"
#include "stipple/stippler.hpp"
#include "tour/command_line.hpp"
#include "tour/solver.hpp"

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Told to the worker through web/reports.js. Dots come as x, y and r, three floats each, in the dot
// file's units, with the pen they are for; a tour as dot indices in visiting order (none between the
// previews).
extern "C" {
void reportDots(std::size_t pen, const float* dots, std::size_t count, int done, int planned);
void reportTour(const char* stage, std::size_t stageSize, double length, double secondsLeft,
                const std::int32_t* order, std::size_t count);
}

namespace brenvik::web {

namespace {

// The tour is shown this often while it improves: more than twice a second, and seldom enough that
// copying it out costs the work little.
constexpr double TOUR_PREVIEW_SECONDS = 0.4;

// The files as the page names them: one black pen's, and the name each pen's dot file is made from, as
// brenvik-stipple --pens makes dots-cyan.svg of dots.svg (and brenvik-tour dots-cyan.cyc of that).
constexpr std::string_view DOTS_FILE = "dots.svg";
constexpr std::string_view ONE_PEN_TOUR_FILE = "tour.cyc";

// The results a page can download, and the texts it reads, by the number the worker asks for them
// with. A dot file and a tour file are each pen's own.
enum Result : int {
  dotFile = 0,
  tourFile = 1,
  drawingFile = 2,
  plotFile = 3,
  consoleText = 4,
  gcodeFile = 5,
  plotTimeText = 6,
  penList = 7,
  resultCount = 8
};

// One pen's part of the work: its files, and its dots as their file gives them, which is what the tour
// and the drawings see.
struct PenWork {
  std::string dotFileName;
  std::string dotFile;
  std::string tourFile;
  std::vector<Position> dots;
  std::vector<tour::Point> points; // their centres, for the solver
  std::vector<float> preview;      // x, y and r of every dot, for the page's canvas
  std::vector<std::int32_t> order;
};

// The one session of a worker: the pens, the latest photograph, each pen's dots and tour, and the
// drawing.
struct Session {
  std::vector<unsigned char> input;    // bytes the worker hands in: pixel rows, a dot file or a text
  std::optional<stipple::PenSet> pens; // none: one black pen, as brenvik-stipple without --pens
  stipple::GreyImage image;
  stipple::ColourImage colour; // beside the grey image when drawing with pens
  std::vector<PenWork> work;   // one for each pen, in the pens' order
  std::vector<float> preview;  // the dots of a relaxation step
  std::vector<float> tone;     // the picture as the stippler will see it: each pen's density per pixel
  std::string results[resultCount];
};

Session session;

std::size_t penCount() {
  return session.pens ? session.pens->pens.size() : 1;
}

PenWork& penWork(int pen) {
  return session.work[static_cast<std::size_t>(pen)];
}

void clearFrom(Result first) {
  for (int result = first; result < resultCount; ++result) session.results[result].clear();
  if (first == dotFile) session.work.clear();
}

std::string_view inputText() {
  return {reinterpret_cast<const char*>(session.input.data()), session.input.size()};
}

// The dots exactly as brenvik and brenvik-tour read them back from the dot file: the tour is then free
// of crossings in the file's own three-decimal coordinates. Returns the number of dots, or -1 for a file
// brenvik would refuse.
int readPoints(PenWork& work) {
  PositionTable table;
  if (scanDotText(work.dotFile, work.dotFileName, table)) return -1;
  const auto count = static_cast<std::size_t>(table.count);
  work.dots.assign(table.storage.get(), table.storage.get() + count);
  work.points.resize(count);
  work.preview.resize(3 * count);
  for (std::size_t i = 0; i < count; ++i) {
    const Position& dot = table.storage[i];
    work.points[i] = {dot.x, dot.y};
    work.preview[3 * i] = static_cast<float>(dot.x);
    work.preview[3 * i + 1] = static_cast<float>(dot.y);
    work.preview[3 * i + 2] = static_cast<float>(dot.r);
  }
  work.order.clear();
  return table.count;
}

// The dots after a relaxation step of pen `pen`, moved from the stippler's frame into the dot file's
// units.
void showStippleStep(std::size_t pen, const stipple::StippleStep& step, double width, double height) {
  const double sx = width / step.frameWidth, sy = height / step.frameHeight;
  session.preview.resize(3 * step.dots.size());
  for (std::size_t i = 0; i < step.dots.size(); ++i) {
    session.preview[3 * i] = static_cast<float>(step.dots[i].x * sx);
    session.preview[3 * i + 1] = static_cast<float>(step.dots[i].y * sy);
    session.preview[3 * i + 2] = 0.0f;
  }
  reportDots(pen, session.preview.data(), step.dots.size(), step.done, step.planned);
}

stipple::StippleSettings stippleSettings(std::int32_t count, double gamma, int invert, double black,
                                         double white) {
  stipple::StippleSettings settings;
  settings.count = static_cast<std::size_t>(count);
  settings.tone = {gamma, black, white, invert != 0};
  return settings;
}

// brenvik-stipple's --levels auto: the levels of the grey image.
void takeAutomaticLevels(const stipple::GreyImage& image, stipple::StippleSettings& settings) {
  const stipple::Levels levels = stipple::automaticLevels(image);
  settings.tone.black = levels.black;
  settings.tone.white = levels.white;
}

// brenvik-plot's line style of the pens' tours on an A4 page, 10 mm from the edges, as
// `brenvik-plot --fit 210x297mm --margin 10mm` (297x210mm `across`) with the `more` options draws it
// from the same dot and tour files, a pair for each pen. Returns brenvik-plot's reason when it refuses.
Failure plotOnA4(bool across, std::span<const std::string_view> more, plot::PlotDrawing& drawing) {
  std::vector<std::string_view> arguments{"--fit", across ? "297x210mm" : "210x297mm", "--margin", "10mm"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  std::vector<std::string> files;
  std::vector<plot::Positions> layers;
  for (const PenWork& work : session.work) {
    files.push_back(work.dotFileName);
    files.push_back(session.pens ? tour::defaultTourFile(work.dotFileName) : std::string(ONE_PEN_TOUR_FILE));
    plot::Positions& stops = layers.emplace_back();
    stops.reserve(work.order.size());
    for (std::int32_t index : work.order) stops.push_back(work.dots[static_cast<std::size_t>(index)]);
  }
  arguments.insert(arguments.end(), files.begin(), files.end());
  arguments.push_back("plot");
  const plot::ParsedCommandLine parsed = plot::parseCommandLine(arguments);
  if (parsed.usageError) return parsed.usageError;
  // The fill each pen's dot file names: its pen's colour, on its first circle.
  std::vector<std::optional<Rgb>> fills;
  for (std::size_t p = 0; p < session.work.size(); ++p) {
    if (session.pens && !session.work[p].dots.empty())
      fills.emplace_back(session.pens->pens[p].colour);
    else
      fills.emplace_back();
  }
  const std::vector<plot::PenDots> pens =
      plot::pensInDrawingOrder(parsed.line.colours, fills, std::move(layers));
  return plot::plotLineDrawing(parsed.line, pens, drawing);
}

} // namespace

} // namespace brenvik::web

using namespace brenvik;
using namespace brenvik::web;

extern "C" {

// Room for `bytes` bytes that the worker fills before the next call.
EMSCRIPTEN_KEEPALIVE unsigned char* inputBuffer(std::size_t bytes) {
  session.input.assign(bytes, 0);
  session.input.shrink_to_fit();
  return session.input.data();
}

// The input buffer holds the pens as brenvik-stipple's --pens takes them, or nothing for one black
// pen. Returns the number of pens, with a line for each in the pen list: its name, colour, dot file and
// tour file ("cyan #00ffff dots-cyan.svg dots-cyan.cyc"); or -1, with brenvik-stipple's reason as the
// console text.
EMSCRIPTEN_KEEPALIVE int choosePens() {
  clearFrom(dotFile);
  session.pens.reset();
  if (session.input.empty()) return 1;
  stipple::PenSet pens;
  if (Failure failure = stipple::parsePens(inputText(), pens)) {
    session.results[consoleText] = std::move(*failure);
    return -1;
  }
  for (const stipple::Pen& pen : pens.pens) {
    const std::string dots = stipple::penFileName(DOTS_FILE, pen.name);
    session.results[penList] +=
        pen.name + ' ' + stipple::colourText(pen) + ' ' + dots + ' ' + tour::defaultTourFile(dots) + '\n';
  }
  session.pens = std::move(pens);
  return static_cast<int>(penCount());
}

// A photograph of `width` x `height` pixels is coming, in bands of whole rows.
EMSCRIPTEN_KEEPALIVE void startImage(std::int32_t width, std::int32_t height) {
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  session.image = {width, height, std::vector<float>(pixels)};
  session.colour = {width, height, std::vector<float>(session.pens ? 3 * pixels : 0)};
  clearFrom(dotFile);
}

// The input buffer holds `rows` rows of 8-bit RGBA pixels from row `firstRow` on: their grey levels, and
// their colours when drawing with pens, by the same formulas as brenvik-stipple's.
EMSCRIPTEN_KEEPALIVE void addImageRows(std::int32_t firstRow, std::int32_t rows) {
  const std::size_t start =
      static_cast<std::size_t>(firstRow) * static_cast<std::size_t>(session.image.width);
  const std::size_t pixels = static_cast<std::size_t>(rows) * static_cast<std::size_t>(session.image.width);
  const bool colour = !session.colour.rgb.empty();
  for (std::size_t p = 0; p < pixels; ++p) {
    const unsigned char* pixel = session.input.data() + 4 * p;
    session.image.lightness[start + p] = stipple::lightnessOfRgba(pixel);
    if (colour) stipple::colourOfRgba(pixel, session.colour.rgb.data() + 3 * (start + p));
  }
}

// Stipples the photograph as brenvik-stipple does with the same options, --levels BLACK,WHITE or with
// `automatic` --levels auto, and the pens chosen; each pen's dot file is the bytes brenvik-stipple
// writes to it. Returns the number of pens, or -1 when a pen's dots are not a dot file brenvik reads.
EMSCRIPTEN_KEEPALIVE int stipple(std::int32_t count, double gamma, int invert, double black, double white,
                                 int automatic, std::uint32_t seedHigh, std::uint32_t seedLow) {
  stipple::StippleSettings settings = stippleSettings(count, gamma, invert, black, white);
  settings.relax.seed = std::uint64_t{seedHigh} << 32 | seedLow;
  if (automatic) takeAutomaticLevels(session.image, settings);
  const double width = session.image.width;
  const double height = width * session.image.height / session.image.width;
  std::vector<stipple::Stippling> stipplings;
  if (session.pens) {
    session.image = stipple::GreyImage{};
    stipplings = stipple::stipplePens(session.colour, *session.pens, settings,
                                      [&](std::size_t pen, const stipple::StippleStep& step) {
                                        showStippleStep(pen, step, width, height);
                                      });
  } else {
    stipplings.push_back(
        stipple::stippleImage(session.image, settings, [&](const stipple::StippleStep& step) {
          showStippleStep(0, step, width, height);
        }));
  }
  session.image = stipple::GreyImage{};
  session.colour = stipple::ColourImage{};
  clearFrom(dotFile);
  for (std::size_t pen = 0; pen < stipplings.size(); ++pen) {
    PenWork& work = session.work.emplace_back();
    if (session.pens) {
      const stipple::Pen& chosen = session.pens->pens[pen];
      work.dotFileName = stipple::penFileName(DOTS_FILE, chosen.name);
      work.dotFile = stipple::dotDocument(stipplings[pen], stipple::colourText(chosen));
    } else {
      work.dotFileName = DOTS_FILE;
      work.dotFile = stipple::dotDocument(stipplings[pen]);
    }
    // A pen without ink has a dot file without dots, which no tour or drawing takes.
    if (!stipplings[pen].dots.empty() && readPoints(work) < 0) return -1;
  }
  return static_cast<int>(session.work.size());
}

// The input buffer holds a dot file: its dots become the session's, one black pen's. Returns their
// number, or -1 for a file brenvik refuses.
EMSCRIPTEN_KEEPALIVE int readDotFile() {
  clearFrom(dotFile);
  session.pens.reset();
  PenWork& work = session.work.emplace_back();
  work.dotFileName = DOTS_FILE;
  work.dotFile.assign(session.input.begin(), session.input.end());
  return readPoints(work);
}

// The number of pen `pen`'s dots.
EMSCRIPTEN_KEEPALIVE int dotCount(int pen) {
  return static_cast<int>(penWork(pen).dots.size());
}

// Pen `pen`'s share of `allSeconds` of kicks, by brenvik-tour's own rule for several dot files: in
// proportion to its dots among all the pens'.
EMSCRIPTEN_KEEPALIVE double tourSeconds(int pen, double allSeconds) {
  std::size_t allDots = 0;
  for (const PenWork& work : session.work) allDots += work.dots.size();
  tour::SolveOptions solve;
  solve.seconds = allSeconds;
  return tour::shareOfSolve(solve, penWork(pen).dots.size(), allDots).seconds;
}

// A tour through pen `pen`'s dots as brenvik-tour makes it on one thread: `quick` for construction and
// local search only, otherwise `seconds` of kicks. The page sees every stage as it starts and the tour
// as it improves. Returns the crossings left.
EMSCRIPTEN_KEEPALIVE int solve(int pen, int quick, double seconds) {
  PenWork& work = penWork(pen);
  tour::SolveOptions options;
  options.quick = quick != 0;
  options.seconds = seconds;
  options.threads = 1;
  tour::SolveStage shownStage = tour::SolveStage::uncrossing;
  double shownAt = -TOUR_PREVIEW_SECONDS;
  std::vector<std::int32_t> order;
  tour::Solution solution = tour::solveTour(work.points, options, [&](const tour::SolveReport& report) {
    const bool newStage = report.stage != shownStage;
    if (!newStage && report.seconds - shownAt < TOUR_PREVIEW_SECONDS) return tour::SolveCommand::proceed;
    shownStage = report.stage;
    shownAt = report.seconds;
    order.clear();
    if (!newStage) report.copyTour(order);
    const std::string_view stage = tour::stageName(report.stage);
    reportTour(stage.data(), stage.size(), report.length, report.secondsLeft, order.data(), order.size());
    return tour::SolveCommand::proceed;
  });
  work.order = std::move(solution.order);
  clearFrom(drawingFile);
  work.tourFile = tourText(work.order);
  return static_cast<int>(solution.conflicts);
}

// brenvik's drawing of the one pen's dot and tour files, the very bytes brenvik writes to tsp_art.svg
// from them: one constant path, or with `variableWidth` the ribbons of "+w". Returns brenvik's exit
// status; its console text tells why when that is not 0.
EMSCRIPTEN_KEEPALIVE int draw(int variableWidth) {
  driver::ConversionInput input;
  input.dots = penWork(0).dotFile;
  input.tour = penWork(0).tourFile;
  input.variableWidth = variableWidth != 0;
  driver::Conversion conversion = driver::convertInMemory(input);
  clearFrom(drawingFile);
  session.results[drawingFile] = std::move(conversion.document);
  // Only a failure's console text is read (its last line says why); a drawing's is a line or two per
  // dot, megabytes that the page would keep for nothing.
  if (conversion.status != exitSuccess) session.results[consoleText] = std::move(conversion.console);
  return conversion.status;
}

// brenvik-plot's line style of the pens' tours on an A4 page, 10 mm from the edges, upright or
// `across`: the SVG document that `brenvik-plot --fit 210x297mm --margin 10mm` (or 297x210mm) writes
// from the same dot and tour files. Returns 0, or -1 when brenvik-plot refuses.
EMSCRIPTEN_KEEPALIVE int plot(int across) {
  clearFrom(plotFile);
  plot::PlotDrawing drawing;
  if (plotOnA4(across != 0, {}, drawing)) return -1;
  session.results[plotFile].assign(drawing.documents.front().begin(), drawing.documents.front().end());
  return 0;
}

// The same line as G-code for a pen plotter: the input buffer holds the feed, the pen-up command and the
// pen-down command, a line each, as brenvik-plot's --feed, --pen-up and --pen-down take them. The G-code
// is what `brenvik-plot --format gcode` writes with those options on the page of plot(), and the text
// beside it the figures of its report: ink, pen-up travel, pen lifts and plot time. Returns 0, or -1
// when brenvik-plot refuses, with its reason as the console text.
EMSCRIPTEN_KEEPALIVE int plotGcode(int across) {
  const std::string_view settings = inputText();
  const std::size_t afterFeed = settings.find('\n');
  const std::size_t afterUp = settings.find('\n', afterFeed + 1);
  if (afterFeed == std::string_view::npos || afterUp == std::string_view::npos) return -1;
  const std::string_view machine[] = {"--format",   "gcode",
                                      "--feed",     settings.substr(0, afterFeed),
                                      "--pen-up",   settings.substr(afterFeed + 1, afterUp - afterFeed - 1),
                                      "--pen-down", settings.substr(afterUp + 1)};
  clearFrom(gcodeFile);
  plot::PlotDrawing drawing;
  if (auto failure = plotOnA4(across != 0, machine, drawing)) {
    session.results[consoleText] = std::move(*failure);
    return -1;
  }
  session.results[gcodeFile].assign(drawing.documents.front().begin(), drawing.documents.front().end());
  session.results[plotTimeText] = plot::plotFigures(drawing.inkLength, drawing.penUpTravel,
                                                    drawing.layout.unit, drawing.penLifts, drawing.seconds);
  return 0;
}

// The picture of `width` x `height` pixels in the input buffer (8-bit RGBA, a photograph made small) as
// the stippler will see it with these options and the pens chosen: each pen's density, 0 to 1, at
// every pixel, pen after pen (tonePicture). `count` shares the dots among the pens. Returns the number
// of pens.
EMSCRIPTEN_KEEPALIVE int tone(std::int32_t width, std::int32_t height, std::int32_t count, double gamma,
                              int invert, double black, double white, int automatic) {
  startImage(width, height);
  addImageRows(0, height);
  stipple::StippleSettings settings = stippleSettings(count, gamma, invert, black, white);
  if (automatic) takeAutomaticLevels(session.image, settings);
  std::vector<stipple::GreyImage> shares;
  if (session.pens) {
    const stipple::PenPlan plan = stipple::planPens(session.colour, *session.pens, settings);
    for (std::size_t pen = 0; pen < penCount(); ++pen)
      shares.push_back(stipple::penShare(session.colour, plan, settings.tone, pen));
    settings.tone = {gamma, 0, 255, false};
  } else {
    shares.push_back(std::move(session.image));
  }
  session.tone.clear();
  for (const stipple::GreyImage& share : shares)
    for (float darkness : stipple::darknessOf(share, settings.tone))
      session.tone.push_back(static_cast<float>(std::pow(darkness, gamma)));
  session.image = stipple::GreyImage{};
  session.colour = stipple::ColourImage{};
  return static_cast<int>(shares.size());
}

EMSCRIPTEN_KEEPALIVE const float* tonePicture() {
  return session.tone.data();
}

// x, y and r of pen `pen`'s dots, three floats each.
EMSCRIPTEN_KEEPALIVE const float* dotPreview(int pen) {
  return penWork(pen).preview.data();
}

EMSCRIPTEN_KEEPALIVE const std::int32_t* tourOrder(int pen) {
  return penWork(pen).order.data();
}

// A result's bytes; pen `pen`'s for a dot or tour file.
EMSCRIPTEN_KEEPALIVE const char* resultBytes(int result, int pen) {
  if (result == dotFile) return penWork(pen).dotFile.data();
  if (result == tourFile) return penWork(pen).tourFile.data();
  return session.results[result].data();
}

EMSCRIPTEN_KEEPALIVE std::size_t resultSize(int result, int pen) {
  if (result == dotFile) return penWork(pen).dotFile.size();
  if (result == tourFile) return penWork(pen).tourFile.size();
  return session.results[result].size();
}

} // extern "C"
