#pragma once
// The pens of a drawing in colour: each DOTS TOUR pair is one pen, drawn in its own colour. The
// lightest goes first, as printers lay their inks, so that a dark line is never dragged through by a
// lighter pen after it.

#include "dots/pen_colour.hpp"
#include "plot/plot_arrays.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace brenvik::plot {

struct PenDots {
  std::string name = "black"; // "cyan", "magenta", "yellow" or "black" for the process inks, else "#rrggbb"
  Rgb colour{};               // black unless the dot file or --colours names one
  Positions stops;            // the dots in tour order
};

// The name of a pen of this colour.
std::string penName(const Rgb& colour);

// The lightest first (CIE lightness); pens alike keep the order given.
void inDrawingOrder(std::vector<PenDots>& pens);

// Pen p's dots in tour order are stops[p] and the colour its dot file names fills[p]; each pen is
// inked in the colour `colours` gives it, else its file's, else black. The pens in drawing order.
std::vector<PenDots> pensInDrawingOrder(const std::optional<std::vector<Rgb>>& colours,
                                        const std::vector<std::optional<Rgb>>& fills,
                                        std::vector<Positions> stops);

// The colour as SVG paints it: "black", as a drawing without colour has it, or "#rrggbb".
std::string paintText(const Rgb& colour);

// "pen 2 of 3, magenta #ff00ff", or "pen 2 of 3, #8b4513" where the name is the colour.
std::string penTitle(const PenDots& pen, std::size_t number, std::size_t count);

// The pen in a file name: its name without the "#".
std::string penFileWord(const PenDots& pen);

} // namespace brenvik::plot
