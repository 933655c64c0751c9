#include "dots/pen_colour.hpp"

#include <algorithm>

namespace brenvik {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

} // namespace

bool readColourText(std::string_view text, Rgb& colour) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (std::size_t c = 0; c < 3; ++c) {
    const int high = hexDigit(text[1 + 2 * c]), low = hexDigit(text[2 + 2 * c]);
    if (high < 0 || low < 0) return false;
    colour[c] = static_cast<std::uint8_t>(16 * high + low);
  }
  return true;
}

bool readColourList(std::string_view list, std::vector<Rgb>& colours) {
  colours.clear();
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    if (!readColourText(list.substr(start, comma - start), colours.emplace_back())) return false;
    start = comma + 1;
  }
  return true;
}

std::string colourText(const Rgb& colour) {
  constexpr char DIGITS[] = "0123456789abcdef";
  std::string text = "#";
  for (std::uint8_t channel : colour) {
    text += DIGITS[channel >> 4];
    text += DIGITS[channel & 15];
  }
  return text;
}

std::optional<Rgb> circleFill(std::string_view piece) {
  constexpr std::string_view FILL = " fill=\"";
  const std::size_t at = piece.find(FILL);
  Rgb colour{};
  if (at == std::string_view::npos || !readColourText(piece.substr(at + FILL.size(), 7), colour))
    return std::nullopt;
  if (piece.substr(at + FILL.size() + 7, 1) != "\"") return std::nullopt;
  return colour;
}

} // namespace brenvik
