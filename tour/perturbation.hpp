#pragma once
// Iterated local search: a small segment swap kicks the tour in one place, local search repairs the
// surroundings, and the result is kept only when the tour got shorter; otherwise every reversal since
// the kick is undone.

#include "math/random.hpp"
#include "tour/local_search.hpp"

#include <cstdint>
#include <functional>

namespace brenvik {

// Asked before each kick with the kicks done so far and the change in length so far; false stops.
using KeepGoing = std::function<bool(std::int64_t kicks, double change)>;

// Runs kicks until `keepGoing` says stop; returns the change in length (zero or negative).
double iterateLocalSearch(LocalSearch& search, Random& random, const KeepGoing& keepGoing);

} // namespace brenvik
