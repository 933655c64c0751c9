// brenvik-plot: the tour through the dots drawn for pen plotters, lasers and cutters, in real units.
// A thin shell around plotDrawing: the files, the report and the exit status.

#include "format/short_number.hpp"
#include "platform/output_buffer.hpp"
#include "platform/program_frame.hpp"
#include "platform/whole_file.hpp"
#include "plot/command_line.hpp"
#include "plot/inputs.hpp"
#include "plot/plot_drawing.hpp"

#include <chrono>
#include <string>
#include <unistd.h>

namespace {

using namespace brenvik;
using namespace brenvik::plot;

std::string_view styleName(Style style) {
  return style == Style::line ? "line" : style == Style::ribbon ? "ribbon" : "ribbon-pen";
}

// One document, whose file is made before the drawing, unless --estimate writes none or split G-code or
// HPGL goes to a file a part, numbered as the part is along the whole drawing.
bool oneDocument(const CommandLine& options) {
  return !options.estimate && !(options.split && options.format != OutputFormat::svg);
}

Failure writeDocuments(const CommandLine& options, std::span<const PenDots> pens, const PlotDrawing& drawing,
                       ReplacementFile& out) {
  if (oneDocument(options)) return finishWholeFile(out, drawing.documents[0]);
  for (std::size_t i = 0; i < drawing.documents.size(); ++i)
    if (auto failure =
            writeWholeFile(partFileName(options.outFile, drawing.parts[i], pens), drawing.documents[i]))
      return failure;
  return std::nullopt;
}

// The report: dots (and pens), style, page, ink, pen-up travel, pen lifts and plot time.
std::string reportLine(const CommandLine& options, std::size_t dots, std::size_t pens,
                       const PlotDrawing& drawing) {
  const PageLayout& layout = drawing.layout;
  return std::to_string(dots) + " dots, " + (pens > 1 ? std::to_string(pens) + " pens, " : "") +
         std::string(styleName(options.style)) + ", " + shortNumber(layout.width) + " x " +
         shortNumber(layout.height) + " " + std::string(unitName(layout.unit)) + ", " +
         plotFigures(drawing.inkLength, drawing.penUpTravel, layout.unit, drawing.penLifts, drawing.seconds);
}

std::string_view documentKind(OutputFormat format) {
  return format == OutputFormat::gcode ? "G-code" : "HPGL";
}

std::vector<PenDots> pensOf(const CommandLine& options, std::vector<PlotInput>& inputs) {
  std::vector<std::optional<Rgb>> fills;
  std::vector<Positions> stops;
  for (PlotInput& input : inputs) {
    fills.push_back(input.fill);
    stops.push_back(std::move(input.stops));
  }
  return pensInDrawingOrder(options.colours, fills, std::move(stops));
}

int runPlot(const CommandLine& options) {
  const auto started = std::chrono::steady_clock::now();
  std::vector<PlotInput> inputs;
  if (auto failure = readPlotInputs(options.pens, inputs)) return report(PLOT_PROGRAM, failure);
  const std::vector<PenDots> pens = pensOf(options, inputs);
  std::size_t dots = 0;
  for (const PlotInput& input : inputs) dots += static_cast<std::size_t>(input.dotCount);
  ReplacementFile out;
  if (oneDocument(options)) {
    if (auto failure = startWholeFile(out, options.outFile)) return report(PLOT_PROGRAM, failure);
  }
  PlotDrawing drawing;
  if (auto failure = plotDrawing(options, pens, drawing)) {
    if (drawing.badArguments) return *answerCommandLine(PLOT_PROGRAM, AskedFor::nothing, failure);
    return report(PLOT_PROGRAM, failure);
  }
  // After the whole drawing's line, a line for each pen when there are several, then one a part.
  std::vector<std::string> moreLines;
  for (std::size_t p = 0; pens.size() > 1 && p < pens.size(); ++p)
    moreLines.push_back(penLine(pens, p, drawing.pens[p], drawing.layout.unit));
  for (const PartFigures& part : drawing.parts)
    moreLines.push_back(partLine(part, drawing.partsInAll, drawing.layout.unit));
  if (options.estimate) {
    std::string text = reportLine(options, dots, pens.size(), drawing) + "\n";
    for (const std::string& line : moreLines) text += line + "\n";
    if (int error = writeAll(STDOUT_FILENO, text))
      return report(PLOT_PROGRAM, systemFailure("standard output", error));
    return exitSuccess;
  }
  if (auto failure = writeDocuments(options, pens, drawing, out)) return report(PLOT_PROGRAM, failure);
  std::string text = reportLine(options, dots, pens.size(), drawing) + ", ";
  if (options.format == OutputFormat::svg) {
    text += std::to_string(drawing.paths) + (drawing.paths == 1 ? " path" : " paths");
  } else {
    text += documentKind(options.format);
  }
  if (!drawing.parts.empty())
    text += ", " + std::to_string(drawing.parts.size()) + (drawing.parts.size() == 1 ? " part" : " parts");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  say(PLOT_PROGRAM, text + ", " + shortNumber(seconds) + " s");
  for (const std::string& line : moreLines) say(PLOT_PROGRAM, line);
  return exitSuccess;
}

} // namespace

int main(int argc, char** argv) {
  const ParsedCommandLine parsed = parseCommandLine(startProgram(argc, argv));
  if (auto status = answerCommandLine(PLOT_PROGRAM, parsed.askedFor, parsed.usageError)) return *status;
  return runPlot(parsed.line);
}
