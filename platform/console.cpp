#include "platform/console.hpp"

#include <unistd.h>

namespace brenvik {

void clearConsole(OutputBuffer& console) {
  if (console.fd >= 0 && ::isatty(console.fd)) putText(console, "\x1b[H\x1b[2J");
}

} // namespace brenvik
