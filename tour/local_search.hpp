#pragma once
// Lin-Kernighan chains and Or-opt over the candidate lists, driven by a queue of points whose
// surroundings changed (don't-look bits: a point leaves the queue when no move from it helps and
// returns when a move touches it). Every move is a sequence of edge exchanges on the two-level list,
// so a caller can log and undo them.

#include "tour/geometry.hpp"
#include "tour/neighbours.hpp"
#include "tour/two_level_list.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace brenvik::tour {

// One exchange made on the tour: a-b and c-d became a-c and b-d.
struct Exchange {
  std::int32_t a;
  std::int32_t b;
  std::int32_t c;
  std::int32_t d;
};

// One end of an edge a chain has added or broken, linked to the point's other such ends.
struct ChainLink {
  std::int32_t owner;
  std::int32_t partner;
  std::int32_t next; // the point's link noted before this one, -1 for none
  bool added;
};

struct LocalSearch {
  const std::vector<Point>* points = nullptr;
  const NeighbourLists* lists = nullptr;
  std::vector<double> listLengths; // the distance to each entry of the candidate lists
  TwoLevelList* tour = nullptr;
  double epsilon = 0;                   // a move must gain more than this
  std::vector<Exchange>* log = nullptr; // when set, receives every exchange made
  std::vector<std::int32_t> queue;      // ring buffer of points to look at
  std::vector<std::uint8_t> queued;
  std::vector<Exchange> trial; // exchanges of a chain not yet known to pay
  std::vector<std::int32_t> trialPoints;
  // The edges of the chain not yet known to pay, two links each, and each point's latest link (-1:
  // none), so that asking after an edge reads only the few links at one of its ends.
  std::vector<ChainLink> chainLinks;
  std::vector<std::int32_t> chainHead;
  // An edge no move may break, when the tour stands for a path between its two ends (-1: none).
  std::int32_t fixedA = -1;
  std::int32_t fixedB = -1;
  std::size_t head = 0;
  std::size_t count = 0;
  std::int64_t looked = 0; // points taken from the queue so far
  // When set, asked every few thousand points with the change so far; false ends improveTour early.
  std::function<bool(double change)> look;
};

void startLocalSearch(LocalSearch& search, const std::vector<Point>& points, const NeighbourLists& lists,
                      TwoLevelList& tour);

void queuePoint(LocalSearch& search, std::int32_t v);

// Whether a move may break the tour edge a-b.
inline bool removable(const LocalSearch& search, std::int32_t a, std::int32_t b) {
  return !((a == search.fixedA && b == search.fixedB) || (a == search.fixedB && b == search.fixedA));
}

// Makes the exchange on the tour and logs it.
void exchange(LocalSearch& search, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);

// Undoes the logged exchanges from the last back to number `mark`, and forgets them.
void undoExchanges(TwoLevelList& tour, std::vector<Exchange>& log, std::size_t mark = 0);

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

} // namespace brenvik::tour
