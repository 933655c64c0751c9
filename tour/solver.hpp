#pragma once
// The whole solve: candidate lists, greedy construction, local search, the time-boxed iterated local
// search and the final uncrossing pass.

#include "tour/geometry.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace brenvik {

struct SolveOptions {
  bool quick = false;                     // construction and local search only
  double seconds = 30;                    // improvement budget
  std::optional<std::int64_t> iterations; // fixed number of kicks instead of the time budget
  std::uint64_t seed = 1;
  std::int32_t threads = 1; // threads of the improvement
};

// Told the phase and the current Euclidean length whenever either has moved on.
using SolveProgress = std::function<void(std::string_view phase, double length)>;

struct Solution {
  std::vector<std::int32_t> order;
  std::size_t conflicts = 0; // crossings and overlaps left
};

Solution solveTour(const std::vector<Point>& points, const SolveOptions& options,
                   const SolveProgress& progress);

} // namespace brenvik
