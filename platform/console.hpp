#pragma once
// Clearing the console the program writes to.

#include "platform/output_buffer.hpp"

namespace brenvik {

// Clears the terminal with its own escape sequence; piped or redirected output gets nothing, so it
// holds only the program's text. No command interpreter is run.
void clearConsole(OutputBuffer& console);

} // namespace brenvik
