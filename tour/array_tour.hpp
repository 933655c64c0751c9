#pragma once
// The tour as an array of points with each point's position in it. A path is reversed in place, and
// always on the shorter side of the cycle: reversing the rest instead gives the same cycle.

#include <cstdint>
#include <vector>

namespace brenvik {

struct ArrayTour {
  std::vector<std::int32_t> order;    // the points in tour order
  std::vector<std::int32_t> position; // position[order[k]] == k
};

// Positions from `first` forward to `last`, both included, wrapping past the end.
struct Reversal {
  std::int32_t first;
  std::int32_t last;
};

ArrayTour makeArrayTour(std::vector<std::int32_t> order);

inline std::int32_t tourSize(const ArrayTour& t) {
  return static_cast<std::int32_t>(t.order.size());
}

inline std::int32_t successor(const ArrayTour& t, std::int32_t v) {
  std::int32_t k = t.position[static_cast<std::size_t>(v)] + 1;
  return t.order[static_cast<std::size_t>(k == tourSize(t) ? 0 : k)];
}

inline std::int32_t predecessor(const ArrayTour& t, std::int32_t v) {
  std::int32_t k = t.position[static_cast<std::size_t>(v)];
  return t.order[static_cast<std::size_t>(k == 0 ? tourSize(t) - 1 : k - 1)];
}

// Its own inverse: applying the same reversal again restores the tour.
void reversePositions(ArrayTour& t, Reversal r);

// How many points exchangeEdges(t, a, b, c, d) would move.
std::int32_t exchangeLength(const ArrayTour& t, std::int32_t a, std::int32_t b, std::int32_t c,
                            std::int32_t d);

// Replaces the edges a-b and c-d by a-c and b-d. Either b follows a and d follows c, or b precedes a
// and d precedes c; anything else would split the cycle. Returns the reversal it made.
Reversal exchangeEdges(ArrayTour& t, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);

} // namespace brenvik
