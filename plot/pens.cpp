#include "plot/pens.hpp"

#include "math/colour_space.hpp"

#include <algorithm>

namespace brenvik::plot {

namespace {

double lightness(const Rgb& colour) {
  LinearColour linear{};
  for (std::size_t c = 0; c < 3; ++c) linear[c] = linearLight(colour[c] / 255.0);
  return labOf(linear).l;
}

} // namespace

std::string penName(const Rgb& colour) {
  for (const NamedInk& ink : PROCESS_INKS)
    if (ink.colour == colour) return std::string(ink.name);
  return colourText(colour);
}

void inDrawingOrder(std::vector<PenDots>& pens) {
  std::stable_sort(pens.begin(), pens.end(), [](const PenDots& a, const PenDots& b) {
    return lightness(a.colour) > lightness(b.colour);
  });
}

std::vector<PenDots> pensInDrawingOrder(const std::optional<std::vector<Rgb>>& colours,
                                        const std::vector<std::optional<Rgb>>& fills,
                                        std::vector<Positions> stops) {
  std::vector<PenDots> pens;
  for (std::size_t p = 0; p < stops.size(); ++p) {
    const Rgb colour = colours ? (*colours)[p] : fills[p].value_or(Rgb{});
    pens.push_back({penName(colour), colour, std::move(stops[p])});
  }
  inDrawingOrder(pens);
  return pens;
}

std::string paintText(const Rgb& colour) {
  return colour == Rgb{} ? "black" : colourText(colour);
}

std::string penTitle(const PenDots& pen, std::size_t number, std::size_t count) {
  // Appended piece by piece: g++ 12 at -O3 takes "literal" + a temporary string for an overlapping copy.
  std::string text = "pen ";
  text += std::to_string(number) + " of " + std::to_string(count) + ", " + pen.name;
  if (pen.name != colourText(pen.colour)) {
    text += ' ';
    text += colourText(pen.colour);
  }
  return text;
}

std::string penFileWord(const PenDots& pen) {
  return pen.name.starts_with('#') ? pen.name.substr(1) : pen.name;
}

} // namespace brenvik::plot
