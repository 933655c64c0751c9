#pragma once
// The pens of a colour drawing as the command line names them: "cmyk" for cyan, magenta, yellow and
// black, or 1 to 8 colours "#rrggbb" separated by commas. Each pen has its own dot file, named by
// putting the pen's name before the extension of the file given: dots-cyan.svg, dots-1.svg.

#include "dots/pen_colour.hpp"
#include "platform/failure.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace brenvik::stipple {

struct Pen {
  std::string name; // "cyan", or "1", "2", ... in the list's order
  Rgb colour;
};

struct PenSet {
  std::vector<Pen> pens;
  bool processInks = false; // cmyk: black takes the grey part as printers' black generation does
};

// The problem when `list` names no valid set of pens.
Failure parsePens(std::string_view list, PenSet& set);

// "#rrggbb" in lower case.
std::string colourText(const Pen& pen);

// `dotsFile` with "-NAME" before its extension (or at its end when it has none).
std::string penFileName(std::string_view dotsFile, std::string_view penName);

} // namespace brenvik::stipple
