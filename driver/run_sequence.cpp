#include "driver/run_sequence.hpp"

#include "dots/dot_scanner.hpp"
#include "drawing/svg_writer.hpp"
#include "driver/run_state.hpp"
#include "format/fixed_point.hpp"
#include "platform/console.hpp"
#include "platform/process_end.hpp"

namespace brenvik {

namespace {

constexpr std::string_view SEPARATOR =
    " ----------------------------------------------------------------------\n";

void printBanner() {
  putText(console, "\n\n");
  putText(console, SEPARATOR);
  putText(console, " brenvik\n");
  putText(console, " use 'brenvik [filename].svg [filename].cyc'    for constant line width\n");
  putText(console, " use 'brenvik [filename].svg [filename].cyc +w' for variable line width\n");
  putText(console, SEPARATOR);
}

} // namespace

RunEnd runProgram(int argc, const char* const* argv) {
  variableWidth = false;
  clearConsole(console);
  printBanner();
  if (argc < 3)
    return {" wrong numer of arguments... use 'brenvik [filename].svg [filename].cyc'\n", exitUsage};

  variableWidth = argc == 4 && std::string_view(argv[3]) == "+w";
  putText(console, " variable line width is");
  putText(console, variableWidth ? " " : " not ");
  putText(console, "used.\n");
  putText(console, SEPARATOR);

  dotFileName = argv[1];
  tourFileName = argv[2];
  putText(console, " .svg: ");
  putText(console, dotFileName);
  putText(console, "\n .cyc: ");
  putText(console, tourFileName);
  putText(console, "\n\n\n");

  if (Failure failed = runConversion()) return {*failed, exitFailure};
  return {" svg succesfull created (tsp_art.svg)...", exitSuccess};
}

Failure runConversion() {
  putText(console, " init\n");
  if (!createPositionTable(positionTable)) return " allocation problem...";
  if (Failure failed = scanDotFile(dotFileName, positionTable, console)) return failed;
  putText(console, " number of positions: ");
  putInteger(console, positionTable.count);
  putText(console, "               \n");
  return generateDrawing(positionTable, tourFileName, variableWidth, console);
}

void closeRun(std::string_view message) {
  putText(console, message);
  putChar(console, '\n');
  flushOutput(console);
  positionTable.storage.reset();
}

void finish(std::string_view message, ExitStatus status) {
  closeRun(message);
  endProcess(status);
}

} // namespace brenvik
