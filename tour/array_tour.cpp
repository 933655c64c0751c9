#include "tour/array_tour.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace brenvik {

ArrayTour makeArrayTour(std::vector<std::int32_t> order) {
  ArrayTour t;
  t.order = std::move(order);
  t.position.resize(t.order.size());
  for (std::size_t k = 0; k < t.order.size(); ++k)
    t.position[static_cast<std::size_t>(t.order[k])] = static_cast<std::int32_t>(k);
  return t;
}

void reversePositions(ArrayTour& t, Reversal r) {
  std::int32_t n = tourSize(t);
  std::int32_t length = r.last - r.first + 1;
  if (length <= 0) length += n;
  std::int32_t i = r.first, j = r.last;
  for (std::int32_t k = 0; k < length / 2; ++k) {
    auto ui = static_cast<std::size_t>(i), uj = static_cast<std::size_t>(j);
    std::int32_t vi = t.order[ui], vj = t.order[uj];
    t.order[ui] = vj;
    t.order[uj] = vi;
    t.position[static_cast<std::size_t>(vj)] = i;
    t.position[static_cast<std::size_t>(vi)] = j;
    if (++i == n) i = 0;
    if (--j < 0) j = n - 1;
  }
}

namespace {

std::int32_t pathLength(const ArrayTour& t, std::int32_t from, std::int32_t to) {
  std::int32_t length =
      t.position[static_cast<std::size_t>(to)] - t.position[static_cast<std::size_t>(from)] + 1;
  return length <= 0 ? length + tourSize(t) : length;
}

// Reverses the path from `from` forward to `to`, or the rest of the cycle when that is shorter.
Reversal reversePath(ArrayTour& t, std::int32_t from, std::int32_t to) {
  std::int32_t n = tourSize(t);
  std::int32_t first = t.position[static_cast<std::size_t>(from)];
  std::int32_t last = t.position[static_cast<std::size_t>(to)];
  Reversal r{first, last};
  if (2 * pathLength(t, from, to) > n)
    r = Reversal{last + 1 == n ? 0 : last + 1, first == 0 ? n - 1 : first - 1};
  reversePositions(t, r);
  return r;
}

} // namespace

std::int32_t exchangeLength(const ArrayTour& t, std::int32_t a, std::int32_t b, std::int32_t c,
                            std::int32_t d) {
  std::int32_t length = successor(t, a) == b ? pathLength(t, b, c) : pathLength(t, a, d);
  return std::min(length, tourSize(t) - length);
}

Reversal exchangeEdges(ArrayTour& t, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  if (successor(t, a) == b) return reversePath(t, b, c);
  return reversePath(t, a, d);
}

} // namespace brenvik
