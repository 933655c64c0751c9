#pragma once
// The program's one control flow: banner, arguments, the conversion stages in their fixed order, and
// the single way the program ends.

#include "platform/failure.hpp"

#include <string>
#include <string_view>

namespace brenvik {

enum ExitStatus : int { exitSuccess = 0, exitFailure = 1, exitUsage = 2 };

struct RunEnd {
  std::string message;
  ExitStatus status;
};

// Everything up to the last message: banner, arguments, conversion. Writes to `console`, which the
// caller has opened.
RunEnd runProgram(int argc, const char* const* argv);

// Reads the dots, then draws the tour.
Failure runConversion();

// Prints the closing message and a line end, flushes the console and releases the dot table.
void closeRun(std::string_view message);

// The one way the program ends: closeRun, then the process ends with `status`.
[[noreturn]] void finish(std::string_view message, ExitStatus status);

} // namespace brenvik
