#include "platform/program_frame.hpp"

#include "platform/output_buffer.hpp"
#include "platform/signals.hpp"

#include <algorithm>
#include <thread>
#include <unistd.h>

namespace brenvik {

namespace {

constexpr std::size_t LINE_CAPACITY = 1 << 12;

// Writes the pieces in order to `fd`; false when they cannot all be written.
bool writeText(int fd, std::initializer_list<std::string_view> pieces) {
  OutputBuffer out;
  openOutput(out, fd, LINE_CAPACITY);
  for (std::string_view piece : pieces) putText(out, piece);
  return flushOutput(out);
}

} // namespace

std::vector<std::string_view> startProgram(int argc, char** argv) {
  installInterruptHandlers();
  return std::vector<std::string_view>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string usageLine(const Program& program) {
  return std::string("usage: ").append(program.name).append(" ").append(program.synopsis);
}

void say(const Program& program, std::string_view text) {
  writeText(STDERR_FILENO, {program.name, ": ", text, "\n"});
}

int report(const Program& program, const Failure& failure) {
  if (!failure) return programSuccess;
  say(program, *failure);
  return programFailure;
}

std::optional<int> answerCommandLine(const Program& program, AskedFor askedFor, const Failure& usageError) {
  bool written = true;
  switch (askedFor) {
  case AskedFor::help:
    written = writeText(STDOUT_FILENO, {usageLine(program), "\n\n", program.help});
    break;
  case AskedFor::version:
    written = writeText(STDOUT_FILENO, {program.name, " " BRENVIK_VERSION "\n"});
    break;
  case AskedFor::nothing:
    if (!usageError) return std::nullopt;
    writeText(STDERR_FILENO, {program.name, ": ", *usageError, "\n", usageLine(program), "\n"});
    return programUsageError;
  }
  return written ? programSuccess : programFailure;
}

unsigned defaultThreadCount() {
  return std::max(1u, std::thread::hardware_concurrency());
}

std::string quoted(std::string_view value) {
  return std::string(1, '"').append(value).append(1, '"');
}

} // namespace brenvik
