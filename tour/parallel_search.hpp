#pragma once
// Iterated local search on several cores at once. The tour is cut into as many paths as there are
// threads; each thread improves its path alone as a cycle whose closing edge no move may break, so
// the paths' ends stay put and they join up again unchanged. Round after round the cuts move to new
// places, so that no part of the tour stays at a border. A round gives each path a fixed number of
// kicks and each path its own generator, so a given seed, kick count and thread count always give the
// same tour.

#include "tour/geometry.hpp"
#include "tour/neighbours.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace brenvik::tour {

struct SplitSearchPlan {
  std::int32_t threads = 2;
  std::uint64_t seed = 1;
  std::optional<std::int64_t> kicks; // all paths together; unset: until the deadline
  std::int64_t kicksPerRound = 0;    // per path; 0: chosen from the path's size
  std::chrono::steady_clock::time_point deadline;
};

// How the search stands, for the caller's watch.
struct SearchState {
  std::int64_t rounds = 0; // finished
  std::int64_t kicks = 0;  // all paths together, so far
  double change = 0;       // in length, so far
};

// Called on the caller's thread every few milliseconds while the paths are searched, and after each
// round; false stops the search as soon as every path has noticed.
using SearchWatch = std::function<bool(const SearchState& state)>;

// The fewest points per thread for which cutting the tour pays; below it one thread does the work.
inline constexpr std::int32_t FEWEST_PER_THREAD = 2000;

// `tour` is the tour's order. Local search from every point, the tour cut into `threads` paths searched side
// by side; returns the change in length (zero or negative). Moves across the cuts are left for a later
// search from the points in `heldBack`: those with a candidate in another path, and the paths' ends.
double searchInParts(const std::vector<Point>& points, const NeighbourLists& lists,
                     std::vector<std::int32_t>& tour, std::int32_t threads, const SearchWatch& watch,
                     std::vector<std::int32_t>& heldBack);

// Runs the rounds; returns the change in length (zero or negative).
double improveInParts(const std::vector<Point>& points, const NeighbourLists& lists,
                      std::vector<std::int32_t>& tour, const SplitSearchPlan& plan, const SearchWatch& watch);

} // namespace brenvik::tour
