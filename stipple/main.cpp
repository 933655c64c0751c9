// brenvik-stipple: stipples a photograph (or a picture by formula) and writes the dot file that
// brenvik-tour and brenvik read.

#include "format/decimal_text.hpp"
#include "platform/output_buffer.hpp"
#include "platform/signals.hpp"
#include "stipple/command_line.hpp"
#include "stipple/dot_writer.hpp"
#include "stipple/image_reader.hpp"
#include "stipple/procedural.hpp"
#include "stipple/progress.hpp"
#include "stipple/stippler.hpp"

#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace brenvik;

constexpr int SUCCESS = 0;
constexpr int FAILURE = 1;
constexpr int USAGE_ERROR = 2;

int fail(OutputBuffer& err, std::string_view path, std::string_view reason) {
  putText(err, "brenvik-stipple: ");
  putText(err, path);
  putText(err, ": ");
  putText(err, reason);
  putChar(err, '\n');
  flushOutput(err);
  return FAILURE;
}

int run(const StippleCommand& command, OutputBuffer& err) {
  ProgressLine progress;
  startProgressLine(progress, err, ::isatty(STDERR_FILENO) == 1);
  Stippling stippling;
  if (command.picture) {
    PictureDots picture = stipplePicture(*command.picture, command.count, command.seed, command.iterations);
    stippling.dots = std::move(picture.dots);
    stippling.steps = picture.steps;
    stippling.width = PICTURE_WIDTH;
    stippling.height = PICTURE_HEIGHT;
  } else {
    GreyImage image;
    if (Failure failure = readImageFile(command.imageFile, MOST_PIXELS, image))
      return fail(err, command.imageFile, *failure);
    StippleSettings settings;
    settings.count = command.count;
    settings.tone = command.tone;
    settings.smallestRadius = command.smallestRadius;
    settings.largestRadius = command.largestRadius;
    settings.noOverlap = command.noOverlap;
    settings.width = command.width;
    settings.relax.iterations = command.iterations.value_or(command.seconds > 0 ? 0 : DEFAULT_ITERATIONS);
    settings.relax.seconds = command.seconds;
    settings.relax.threads = command.threads.value_or(std::max(1u, std::thread::hardware_concurrency()));
    settings.relax.seed = command.seed;
    stippling = stippleImage(image, settings,
                             [&](int done, int planned) { showStippleStep(progress, done, planned); });
  }
  if (Failure failure = writeDotFile(command.dotsFile, stippling.dots, stippling.width, stippling.height))
    return fail(err, command.dotsFile, *failure);
  showStippleSummary(progress, stippling.dots.size(), stippling.steps);
  return SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
  installInterruptHandlers();
  std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ParsedStippleCommand parsed = parseStippleCommand(arguments);
  OutputBuffer err;
  openOutput(err, STDERR_FILENO, 1 << 12);
  if (parsed.usageError) {
    putText(err, "brenvik-stipple: ");
    putText(err, *parsed.usageError);
    putChar(err, '\n');
    putText(err, STIPPLE_USAGE);
    putChar(err, '\n');
    flushOutput(err);
    return USAGE_ERROR;
  }
  const StippleCommand& command = parsed.command;
  if (command.action != StippleAction::stipple) {
    OutputBuffer out;
    openOutput(out, STDOUT_FILENO, 1 << 12);
    putText(out,
            command.action == StippleAction::help ? STIPPLE_HELP : "brenvik-stipple " BRENVIK_VERSION "\n");
    return flushOutput(out) ? SUCCESS : FAILURE;
  }
  return run(command, err);
}
