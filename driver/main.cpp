#include "driver/run_sequence.hpp"

#include <unistd.h>

int main(int argc, char** argv) {
  brenvik::Run run;
  brenvik::openOutput(run.console, STDOUT_FILENO);
  const brenvik::RunEnd end = brenvik::runProgram(run, argc, argv);
  brenvik::finish(run, end);
}
