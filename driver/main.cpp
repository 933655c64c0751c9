#include "driver/run_sequence.hpp"
#include "driver/run_state.hpp"

#include <unistd.h>

int main(int argc, char** argv) {
  brenvik::openOutput(brenvik::console, STDOUT_FILENO);
  brenvik::RunEnd end = brenvik::runProgram(argc, argv);
  brenvik::finish(end.message, end.status);
}
