#pragma once
// The options and file names of brenvik-tour.

#include "interchange/tour_files.hpp"
#include "platform/command_options.hpp"
#include "platform/program_frame.hpp"
#include "tour/solver.hpp"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik::tour {

enum class Action { solve, check };

struct CommandLine {
  Action action = Action::solve;
  // One tour per dot file, written beside it unless named; --check has one of each: the tour to check.
  std::vector<std::string> dotsFiles;
  std::vector<std::string> tourFiles;
  std::string startFile;                   // a tour to improve instead of building one
  TourFormat format = TourFormat::brenvik; // of the tour written
  SolveOptions solve;
};

struct ParsedCommandLine {
  CommandLine line;
  AskedFor askedFor = AskedFor::nothing;
  Failure usageError; // set when the arguments make no sense
};

// `arguments` without the program's name.
ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments);

// DOTS with its extension replaced by ".cyc" (or ".cyc" added when it has none).
std::string defaultTourFile(std::string_view dotsFile);

// A name ending in .svg or .tsp (in any case): after the first name, such a name is another dot file,
// never a tour to be written over it.
bool namesDotFile(std::string_view fileName);

// Several dot files share the time: each gets the share of `solve`'s seconds, or of its kicks, that its
// dots are of all the dots.
SolveOptions shareOfSolve(const SolveOptions& solve, std::size_t dots, std::size_t allDots);

inline const Program TOUR_PROGRAM{
    "brenvik-tour", "[options] DOTS [TOUR | DOTS...]",
    "Finds a short closed tour through the dots of DOTS and writes it to TOUR (default: DOTS with the\n"
    "extension .cyc), one 0-based dot index per line, as brenvik reads it. DOTS is a brenvik dot file or\n"
    "a TSPLIB instance (NODE_COORD_SECTION, EUC_2D or CEIL_2D). The tour has no crossing edges.\n"
    "\n"
    "Several dot files (up to 8, e.g. one per pen: brenvik-tour dots-*.svg) each get their own tour\n"
    "beside them and share the time in proportion to their dots, one summary line each. A second name\n"
    "ending in .svg or .tsp is always a dot file, never a TOUR.\n"
    "\n"
    "options:\n"
    "  --seconds S     time for kicks after the local search (default 30), in all\n"
    "  --quick         construction and local search only\n"
    "  --iterations N  a fixed number of kicks instead of a time, for repeatable tours; a kick changes\n"
    "                  the tour in one place and keeps the change only when local search then leaves\n"
    "                  the tour no longer\n"
    "  --seed N        seed of the kicks (default 1)\n"
    "  --threads N     threads (default: one per core); the same seed, kicks and threads give the\n"
    "                  same tour\n"
    "  --start TOUR    improve the tour in the file TOUR instead of building one\n"
    "  --format F      the tour written: brenvik (default) or tsplib\n"
    "  --check TOUR    no solving: report whether TOUR visits every dot once, its length and crossings\n"
    "  --help          the usage, what the program does and its options\n"
    "  --version       the program's name and version\n"
    "\n"
    "--start and --check read a tour in brenvik's format, as a TSPLIB tour (TOUR_SECTION, 1-based,\n"
    "ended by -1) or as an index list (the count, then 0-based indices separated by white space).\n"};

} // namespace brenvik::tour
