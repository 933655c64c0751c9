#pragma once
// Iterated local search: a double bridge whose four cuts lie close together in the plane (random walks
// over the candidate lists from the first) kicks the tour in one place, local search repairs the
// surroundings from the touched ends, and the result is kept when the tour got no longer; otherwise
// every exchange since the kick is undone.

#include "math/random.hpp"
#include "tour/local_search.hpp"

#include <array>
#include <cstdint>
#include <functional>

namespace brenvik::tour {

// Asked before each kick with the kicks done so far and the change in length so far; false stops.
using KeepGoing = std::function<bool(std::int64_t kicks, double change)>;

// A double bridge: cuts the tour after the four points (the first one first, the others in any order)
// into A B C D and joins them as A D C B, and queues the eight ends and the ten points on each side of
// each along the new tour; returns the change, or 0 when the cuts are not four distinct breakable edges.
double doubleBridge(LocalSearch& search, std::array<std::int32_t, 4> cut);

// The recent kicks of each of the two walk lengths a kick's cuts come from: the gain they kept and
// their work, each older kick counting for less. It chooses the next kick's walk, so a search cut into
// rounds keeps one across them.
struct KickRecord {
  std::array<double, 2> gain{};
  std::array<double, 2> work{};
};

// Runs kicks until `keepGoing` says stop; returns the change in length (zero or negative).
double iterateLocalSearch(LocalSearch& search, Random& random, KickRecord& record,
                          const KeepGoing& keepGoing);

} // namespace brenvik::tour
