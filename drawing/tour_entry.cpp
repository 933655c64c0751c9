#include "drawing/tour_entry.hpp"

namespace brenvik {

std::int64_t parseTourEntry(std::string_view piece) {
  std::size_t i = 0;
  while (i < piece.size() && (piece[i] == ' ' || (piece[i] >= '\t' && piece[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
  // Past this the value names no dot whatever its further digits; holding it there keeps it from wrapping.
  constexpr std::int64_t beyondAnyIndex = std::int64_t{1} << 40;
  std::int64_t value = 0;
  for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
    value = value * 10 + (piece[i] - '0');
    if (value > beyondAnyIndex) value = beyondAnyIndex;
  }
  return negative ? -value : value;
}

} // namespace brenvik
