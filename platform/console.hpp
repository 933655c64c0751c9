#pragma once
// What the host gives the console program: clearing the screen and ending the process.

#include "platform/output_buffer.hpp"

namespace brenvik {

// Clears the terminal with its own escape sequence; piped or redirected output gets nothing, so it
// holds only the program's text. No command interpreter is run.
void clearConsole(OutputBuffer& console);

// Ends the process with `status`; the caller has flushed what it must.
[[noreturn]] void endProcess(int status);

} // namespace brenvik
