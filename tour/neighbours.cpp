#include "tour/neighbours.hpp"

#include "tour/point_grid.hpp"

#include <algorithm>
#include <cstddef>

namespace brenvik {

namespace {

struct Candidate {
  double squared;
  std::int32_t id;
};

bool closer(const Candidate& a, const Candidate& b) {
  return a.squared < b.squared || (a.squared == b.squared && a.id < b.id);
}

// The `capacity` closest candidates seen so far, kept sorted.
struct BestList {
  std::vector<Candidate> items;
  std::size_t capacity = 0;

  bool full() const { return items.size() == capacity; }
  double worst() const { return items.back().squared; }
};

void offer(BestList& list, Candidate c) {
  if (list.capacity == 0) return;
  if (list.full() && !closer(c, list.items.back())) return;
  if (list.full()) list.items.pop_back();
  list.items.insert(std::upper_bound(list.items.begin(), list.items.end(), c, closer), c);
}

int quadrantOf(Point from, Point to) {
  double dx = to.x - from.x, dy = to.y - from.y;
  if (dx > 0 && dy >= 0) return 0;
  if (dx <= 0 && dy > 0) return 1;
  if (dx < 0 && dy <= 0) return 2;
  if (dx >= 0 && dy < 0) return 3;
  return 0; // the same place
}

// A quadrant that is empty nearby is searched no farther than this many times the distance of the
// farthest plain neighbour; a point on the hull has nothing to find out there.
constexpr double QUADRANT_REACH = 3.0;

struct Search {
  const std::vector<Point>& points;
  const PointGrid& grid;
  BestList nearest;
  BestList quadrants[4];
};

void visitCell(Search& s, std::int32_t self, std::int32_t column, std::int32_t row) {
  auto cell = static_cast<std::size_t>(cellIndex(s.grid, column, row));
  Point from = s.points[static_cast<std::size_t>(self)];
  for (std::int32_t k = s.grid.cellStart[cell]; k < s.grid.cellStart[cell + 1]; ++k) {
    std::int32_t id = s.grid.items[static_cast<std::size_t>(k)];
    if (id == self) continue;
    Point to = s.points[static_cast<std::size_t>(id)];
    double dx = to.x - from.x, dy = to.y - from.y;
    Candidate c{dx * dx + dy * dy, id};
    offer(s.nearest, c);
    offer(s.quadrants[quadrantOf(from, to)], c);
  }
}

bool searchDone(const Search& s, double reach) {
  double reachSquared = reach * reach;
  if (!s.nearest.full() || s.nearest.worst() > reachSquared) return false;
  double giveUp = QUADRANT_REACH * QUADRANT_REACH * s.nearest.worst();
  for (const BestList& q : s.quadrants) {
    bool settled = q.full() && (q.items.empty() || q.worst() <= reachSquared);
    if (!settled && reachSquared <= giveUp) return false;
  }
  return true;
}

void collectFor(Search& s, std::int32_t self, std::vector<Candidate>& found) {
  s.nearest.items.clear();
  for (BestList& q : s.quadrants) q.items.clear();
  Cell home = cellOf(s.grid, s.points[static_cast<std::size_t>(self)]);
  std::int32_t maxRing = std::max(s.grid.columns, s.grid.rows);
  for (std::int32_t ring = 0; ring <= maxRing; ++ring) {
    std::int32_t top = home.row + ring, bottom = home.row - ring;
    std::int32_t left = home.column - ring, right = home.column + ring;
    for (std::int32_t column = std::max(left, 0); column <= std::min(right, s.grid.columns - 1); ++column) {
      if (bottom >= 0) visitCell(s, self, column, bottom);
      if (ring > 0 && top < s.grid.rows) visitCell(s, self, column, top);
    }
    for (std::int32_t row = std::max(bottom + 1, 0); row <= std::min(top - 1, s.grid.rows - 1); ++row) {
      if (left >= 0) visitCell(s, self, left, row);
      if (ring > 0 && right < s.grid.columns) visitCell(s, self, right, row);
    }
    // Every point not yet seen lies at least `ring` whole cells away.
    if (searchDone(s, static_cast<double>(ring) * s.grid.cellSize)) break;
  }
  found.assign(s.nearest.items.begin(), s.nearest.items.end());
  double giveUp = s.nearest.items.empty() ? 0 : QUADRANT_REACH * QUADRANT_REACH * s.nearest.worst();
  for (const BestList& q : s.quadrants) {
    for (const Candidate& c : q.items) {
      if (c.squared <= giveUp) found.push_back(c);
    }
  }
  std::sort(found.begin(), found.end(), closer);
  found.erase(std::unique(found.begin(), found.end(),
                          [](const Candidate& a, const Candidate& b) { return a.id == b.id; }),
              found.end());
}

} // namespace

NeighbourLists buildNeighbours(const std::vector<Point>& points, NeighbourCounts counts) {
  NeighbourLists lists;
  lists.start.assign(points.size() + 1, 0);
  if (points.empty()) return lists;
  PointGrid grid = buildPointGrid(points, 2.0);
  Search search{points, grid, {}, {}};
  search.nearest.capacity = static_cast<std::size_t>(counts.nearest);
  for (BestList& q : search.quadrants) q.capacity = static_cast<std::size_t>(counts.perQuadrant);
  lists.ids.reserve(points.size() * static_cast<std::size_t>(counts.nearest + 2));
  std::vector<Candidate> found;
  for (std::size_t i = 0; i < points.size(); ++i) {
    collectFor(search, static_cast<std::int32_t>(i), found);
    for (const Candidate& c : found) lists.ids.push_back(c.id);
    lists.start[i + 1] = static_cast<std::uint32_t>(lists.ids.size());
  }
  return lists;
}

} // namespace brenvik
