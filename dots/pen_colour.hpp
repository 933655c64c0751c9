#pragma once
// A pen's colour as the dot file and the command lines name it: "#rrggbb", on a dot file's circles as
// their fill, and the four process inks by their names.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

// Encoded red, green and blue.
using Rgb = std::array<std::uint8_t, 3>;

// A drawing in colour has at most this many pens.
inline constexpr std::size_t MOST_PENS = 8;

struct NamedInk {
  std::string_view name;
  Rgb colour;
};

// cmyk, in the order the stippler gives them.
inline constexpr NamedInk PROCESS_INKS[] = {
    {"cyan", {0, 255, 255}}, {"magenta", {255, 0, 255}}, {"yellow", {255, 255, 0}}, {"black", {0, 0, 0}}};

// "#rrggbb", either case.
bool readColourText(std::string_view text, Rgb& colour);

// Colours "#rrggbb" separated by commas, in order; false when one is not a colour.
bool readColourList(std::string_view list, std::vector<Rgb>& colours);

// "#rrggbb" in lower case.
std::string colourText(const Rgb& colour);

// The colour of one circle line's fill="#rrggbb", when it names one that way.
std::optional<Rgb> circleFill(std::string_view piece);

} // namespace brenvik
