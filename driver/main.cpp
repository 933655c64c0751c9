#include "driver/run_sequence.hpp"
#include "driver/run_state.hpp"
#include "platform/signals.hpp"

#include <unistd.h>

int main(int argc, char** argv) {
  brenvik::installInterruptHandlers();
  // The console is progress and the drawing the product: a reader that goes away ends the first.
  brenvik::ignoreBrokenPipe();
  brenvik::openOutput(brenvik::console, STDOUT_FILENO);
  brenvik::RunEnd end = brenvik::runProgram(argc, argv);
  brenvik::finish(end.message, end.status);
}
