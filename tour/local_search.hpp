#pragma once
// Chained 2-opt (Lin-Kernighan style: exchanges that do not pay yet are kept while the running gain
// stays positive, with a few alternatives at the first levels and one below, down to 30 levels) and
// Or-opt over the candidate lists, driven by a queue of points
// whose surroundings changed (don't-look bits: a point leaves the queue when no move from it helps and
// returns when a move touches it). Every move is a sequence of edge exchanges on the array tour, so a
// caller can log and undo them.

#include "tour/array_tour.hpp"
#include "tour/geometry.hpp"
#include "tour/neighbours.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace brenvik {

// An edge a chain has added or broken.
struct ChainEdge {
  std::int32_t a;
  std::int32_t b;
};

struct LocalSearch {
  const std::vector<Point>* points = nullptr;
  const NeighbourLists* lists = nullptr;
  ArrayTour* tour = nullptr;
  double epsilon = 0;                   // a move must gain more than this
  std::vector<Reversal>* log = nullptr; // when set, receives every reversal made
  std::vector<std::int32_t> queue;      // ring buffer of points to look at
  std::vector<std::uint8_t> queued;
  std::int32_t longestTrial = 0; // most points a trial exchange may move
  std::vector<Reversal> trial;   // exchanges of a chain not yet known to pay
  std::vector<std::int32_t> trialPoints;
  std::vector<ChainEdge> added; // edges of the chain not yet known to pay
  std::vector<ChainEdge> removed;
  // An edge no move may break, when the tour stands for a path between its two ends (-1: none).
  std::int32_t fixedA = -1;
  std::int32_t fixedB = -1;
  std::size_t head = 0;
  std::size_t count = 0;
  // When set, asked every few thousand points with the change so far; false ends improveTour early.
  std::function<bool(double change)> look;
};

void startLocalSearch(LocalSearch& search, const std::vector<Point>& points, const NeighbourLists& lists,
                      ArrayTour& tour);

void queuePoint(LocalSearch& search, std::int32_t v);

// Whether a move may break the tour edge a-b.
inline bool removable(const LocalSearch& search, std::int32_t a, std::int32_t b) {
  return !((a == search.fixedA && b == search.fixedB) || (a == search.fixedB && b == search.fixedA));
}

// A path of the tour from `first` to `last`, with the points just outside its two ends.
struct TourPath {
  std::int32_t before;
  std::int32_t first;
  std::int32_t last;
  std::int32_t after;
};

// Moves the path between x and y, reversed or not, and queues the points it touched. y follows x in
// the direction that runs from `before` to `first`; neither lies on the path, x is not `after` and y
// is not `before`.
void movePath(LocalSearch& search, const TourPath& path, std::int32_t x, std::int32_t y, bool reversed);

// Applies improving moves until the queue is empty (or `look` says stop); returns the change in length
// (zero or negative).
double improveTour(LocalSearch& search);

// The gain below which floating-point noise could pass for an improvement, for points of this extent.
double gainEpsilon(const std::vector<Point>& points);

} // namespace brenvik
