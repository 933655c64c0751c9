#pragma once
// Candidate lists for the moves of the solver: each point's nearest points plus the nearest few in
// each quadrant around it. Plain nearest lists miss the partner across an empty side, which leaves
// crossings and long detours; the quadrant entries reach it.

#include "tour/geometry.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace brenvik::tour {

struct NeighbourLists {
  std::vector<std::uint32_t> start; // point i's list is ids[start[i] .. start[i + 1])
  std::vector<std::int32_t> ids;    // each list nearest first
};

struct NeighbourCounts {
  std::int32_t nearest;
  std::int32_t perQuadrant; // 0 for plain nearest lists
};

// With more than one thread, the lists are built on that many threads (the caller's among them); they
// are the same whatever the number.
NeighbourLists buildNeighbours(const std::vector<Point>& points, NeighbourCounts counts,
                               std::int32_t threads = 1);

inline std::span<const std::int32_t> neighboursOf(const NeighbourLists& lists, std::int32_t i) {
  auto u = static_cast<std::size_t>(i);
  return {lists.ids.data() + lists.start[u], lists.ids.data() + lists.start[u + 1]};
}

} // namespace brenvik::tour
