// What the page's Web Worker calls in brenvik.wasm: each call is one step of the work, photograph to dots
// to tour to drawing, on memory held here between calls. Nothing here touches a file or the console; the
// worker hands bytes in through the input buffer and takes each result's bytes out by pointer and size.

#include "dots/position_table.hpp"
#include "dots/scan_failure.hpp"
#include "driver/memory_conversion.hpp"
#include "interchange/tour_files.hpp"
#include "platform/failure.hpp"
#include "plot/command_line.hpp"
#include "plot/plot_drawing.hpp"
#include "stipple/grey_image.hpp"
#include "stipple/stippler.hpp"
#include "tour/solver.hpp"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Told to the worker through web/reports.js. Dots come as x, y and r, three floats each, in the dot
// file's units; a tour as dot indices in visiting order (none between the previews).
extern "C" {
void reportDots(const float* dots, std::size_t count, int done, int planned);
void reportTour(const char* stage, std::size_t stageSize, double length, double secondsLeft,
                const std::int32_t* order, std::size_t count);
}

namespace brenvik::web {

namespace {

// The tour is shown this often while it improves: more than twice a second, and seldom enough that
// copying it out costs the work little.
constexpr double TOUR_PREVIEW_SECONDS = 0.4;

// The results a page can download, and brenvik's console text, by the number the worker asks for them
// with.
enum Result : int {
  dotFile = 0,
  tourFile = 1,
  drawingFile = 2,
  plotFile = 3,
  consoleText = 4,
  gcodeFile = 5,
  plotTimeText = 6,
  resultCount = 7
};

// The one session of the worker: the latest photograph, dots, tour and drawing.
struct Session {
  std::vector<unsigned char> input; // bytes the worker hands in: pixel rows, or a dot file
  stipple::GreyImage image;
  std::vector<Position> dots;      // the dots as their file gives them: what the tour and drawings see
  std::vector<tour::Point> points; // their centres, for the solver
  std::vector<float> preview;      // x, y and r of every dot, for the page's canvas
  std::vector<std::int32_t> order;
  std::string results[resultCount];
};

Session session;

void clearFrom(Result first) {
  for (int result = first; result < resultCount; ++result) session.results[result].clear();
}

// The dots exactly as brenvik and brenvik-tour read them back from the dot file: the tour is then free
// of crossings in the file's own three-decimal coordinates. Returns the number of dots, or -1 for a file
// brenvik would refuse.
int readPoints(std::string_view dotText) {
  PositionTable table;
  if (scanDotText(dotText, "dots.svg", table)) return -1;
  const auto count = static_cast<std::size_t>(table.count);
  session.dots.assign(table.storage.get(), table.storage.get() + count);
  session.points.resize(count);
  session.preview.resize(3 * count);
  for (std::size_t i = 0; i < count; ++i) {
    const Position& dot = table.storage[i];
    session.points[i] = {dot.x, dot.y};
    session.preview[3 * i] = static_cast<float>(dot.x);
    session.preview[3 * i + 1] = static_cast<float>(dot.y);
    session.preview[3 * i + 2] = static_cast<float>(dot.r);
  }
  session.order.clear();
  return table.count;
}

// The dots after a relaxation step, moved from the stippler's frame into the dot file's units.
void showStippleStep(const stipple::StippleStep& step, double width, double height) {
  const double sx = width / step.frameWidth, sy = height / step.frameHeight;
  session.preview.resize(3 * step.dots.size());
  for (std::size_t i = 0; i < step.dots.size(); ++i) {
    session.preview[3 * i] = static_cast<float>(step.dots[i].x * sx);
    session.preview[3 * i + 1] = static_cast<float>(step.dots[i].y * sy);
    session.preview[3 * i + 2] = 0.0f;
  }
  reportDots(session.preview.data(), step.dots.size(), step.done, step.planned);
}

// brenvik-plot's line style of the session's tour on an A4 page, 10 mm from the edges, as
// `brenvik-plot --fit 210x297mm --margin 10mm` (297x210mm `across`) with the `more` options draws it
// from the same dot and tour files. Returns brenvik-plot's reason when it refuses.
Failure plotOnA4(bool across, std::span<const std::string_view> more, plot::PlotDrawing& drawing) {
  std::vector<std::string_view> arguments{"--fit", across ? "297x210mm" : "210x297mm", "--margin", "10mm"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  arguments.insert(arguments.end(), {"dots.svg", "tour.cyc", "plot"});
  const plot::ParsedCommandLine parsed = plot::parseCommandLine(arguments);
  if (parsed.usageError) return parsed.usageError;
  plot::PenDots pen;
  pen.stops.reserve(session.order.size());
  for (std::int32_t index : session.order) pen.stops.push_back(session.dots[static_cast<std::size_t>(index)]);
  return plot::plotLineDrawing(parsed.line, std::span(&pen, 1), drawing);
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

// A photograph of `width` x `height` pixels is coming, in bands of whole rows.
EMSCRIPTEN_KEEPALIVE void startImage(std::int32_t width, std::int32_t height) {
  session.image.width = width;
  session.image.height = height;
  session.image.lightness.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f);
  clearFrom(dotFile);
}

// The input buffer holds `rows` rows of 8-bit RGBA pixels from row `firstRow` on: their grey levels, by
// the same formula as brenvik-stipple's.
EMSCRIPTEN_KEEPALIVE void addImageRows(std::int32_t firstRow, std::int32_t rows) {
  const std::size_t start =
      static_cast<std::size_t>(firstRow) * static_cast<std::size_t>(session.image.width);
  const std::size_t pixels = static_cast<std::size_t>(rows) * static_cast<std::size_t>(session.image.width);
  for (std::size_t p = 0; p < pixels; ++p)
    session.image.lightness[start + p] = stipple::lightnessOfRgba(session.input.data() + 4 * p);
}

// Stipples the photograph as brenvik-stipple does with the same options; the dot file's bytes are
// those brenvik-stipple writes. Returns the number of dots.
EMSCRIPTEN_KEEPALIVE int stipple(std::int32_t count, double gamma, int invert, std::uint32_t seedHigh,
                                 std::uint32_t seedLow) {
  stipple::StippleSettings settings;
  settings.count = static_cast<std::size_t>(count);
  settings.tone.gamma = gamma;
  settings.tone.invert = invert != 0;
  settings.relax.seed = std::uint64_t{seedHigh} << 32 | seedLow;
  const double width = session.image.width;
  const double height = width * session.image.height / session.image.width;
  const stipple::Stippling stippling =
      stipple::stippleImage(session.image, settings,
                            [&](const stipple::StippleStep& step) { showStippleStep(step, width, height); });
  session.image = stipple::GreyImage{};
  clearFrom(dotFile);
  session.results[dotFile] = stipple::dotDocument(stippling);
  return readPoints(session.results[dotFile]);
}

// The input buffer holds a dot file: its dots become the session's. Returns their number, or -1 for a
// file brenvik refuses.
EMSCRIPTEN_KEEPALIVE int readDotFile() {
  clearFrom(dotFile);
  session.results[dotFile].assign(session.input.begin(), session.input.end());
  return readPoints(session.results[dotFile]);
}

// A tour through the session's dots as brenvik-tour makes it on one thread: `quick` for construction and
// local search only, otherwise `seconds` of kicks. The page sees every stage as it starts and the tour
// as it improves. Returns the crossings left.
EMSCRIPTEN_KEEPALIVE int solve(int quick, double seconds) {
  tour::SolveOptions options;
  options.quick = quick != 0;
  options.seconds = seconds;
  options.threads = 1;
  tour::SolveStage shownStage = tour::SolveStage::uncrossing;
  double shownAt = -TOUR_PREVIEW_SECONDS;
  std::vector<std::int32_t> order;
  tour::Solution solution = tour::solveTour(session.points, options, [&](const tour::SolveReport& report) {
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
  session.order = std::move(solution.order);
  clearFrom(tourFile);
  session.results[tourFile] = tourText(session.order);
  return static_cast<int>(solution.conflicts);
}

// brenvik's drawing of the session's dot and tour files, the very bytes brenvik writes to tsp_art.svg
// from them: one constant path, or with `variableWidth` the ribbons of "+w". Returns brenvik's exit
// status; its console text tells why when that is not 0.
EMSCRIPTEN_KEEPALIVE int draw(int variableWidth) {
  driver::ConversionInput input;
  input.dots = session.results[dotFile];
  input.tour = session.results[tourFile];
  input.variableWidth = variableWidth != 0;
  driver::Conversion conversion = driver::convertInMemory(input);
  clearFrom(drawingFile);
  session.results[drawingFile] = std::move(conversion.document);
  // Only a failure's console text is read (its last line says why); a drawing's is a line or two per
  // dot, megabytes that the page would keep for nothing.
  if (conversion.status != exitSuccess) session.results[consoleText] = std::move(conversion.console);
  return conversion.status;
}

// brenvik-plot's line style of the session's tour on an A4 page, 10 mm from the edges, upright or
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
  const std::string_view settings(reinterpret_cast<const char*>(session.input.data()), session.input.size());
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

// x, y and r of every dot, three floats each.
EMSCRIPTEN_KEEPALIVE const float* dotPreview() {
  return session.preview.data();
}

EMSCRIPTEN_KEEPALIVE const std::int32_t* tourOrder() {
  return session.order.data();
}

EMSCRIPTEN_KEEPALIVE const char* resultBytes(int result) {
  return session.results[result].data();
}

EMSCRIPTEN_KEEPALIVE std::size_t resultSize(int result) {
  return session.results[result].size();
}

} // extern "C"
