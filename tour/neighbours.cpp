#include "tour/neighbours.hpp"

#include "tour/kd_tree.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <thread>

namespace brenvik::tour {

namespace {

struct Candidate {
  double squared;
  std::int32_t id;
};

bool closer(const Candidate& a, const Candidate& b) {
  return a.squared < b.squared || (a.squared == b.squared && a.id < b.id);
}

// The longest list a search keeps; longer requests are cut to it.
constexpr std::size_t MOST_KEPT = 16;

// The `capacity` closest candidates seen so far, kept sorted in place: this runs for every point
// a search looks at.
struct BestList {
  std::array<Candidate, MOST_KEPT> items;
  std::size_t size = 0;
  std::size_t capacity = 0;

  bool full() const { return size == capacity; }
  double worst() const { return items[size - 1].squared; }
  const Candidate* begin() const { return items.data(); }
  const Candidate* end() const { return items.data() + size; }
};

void offer(BestList& list, Candidate c) {
  if (list.capacity == 0) return;
  if (list.full() && !closer(c, list.items[list.size - 1])) return;
  std::size_t k = list.full() ? list.size - 1 : list.size++;
  while (k > 0 && closer(c, list.items[k - 1])) {
    list.items[k] = list.items[k - 1];
    --k;
  }
  list.items[k] = c;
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

constexpr std::int32_t LEAF_SIZE = 8;

// A thread lists at least this many points, so that it pays for its start.
constexpr std::size_t FEWEST_PER_THREAD = 4096;

struct Search {
  const std::vector<Point>& points;
  const KdTree& tree;
  std::int32_t self = 0;
  Point from{};
  BestList nearest;
  BestList quadrants[4];
  double radius = 0; // searchRadius, kept up to date after each leaf
};

// The squared distance within which a point could still enter one of the lists.
double searchRadius(const Search& s) {
  if (!s.nearest.full() || s.nearest.size == 0) return std::numeric_limits<double>::infinity();
  double radius = s.nearest.worst();
  double giveUp = QUADRANT_REACH * QUADRANT_REACH * s.nearest.worst();
  for (const BestList& q : s.quadrants) {
    if (q.capacity > 0) radius = std::max(radius, q.full() ? std::min(q.worst(), giveUp) : giveUp);
  }
  return radius;
}

void visitLeaf(Search& s, const KdNode& leaf) {
  for (std::int32_t k = leaf.low; k < leaf.high; ++k) {
    std::int32_t id = s.tree.items[static_cast<std::size_t>(k)];
    if (id == s.self) continue;
    Point to = s.points[static_cast<std::size_t>(id)];
    double dx = to.x - s.from.x, dy = to.y - s.from.y;
    Candidate c{dx * dx + dy * dy, id};
    offer(s.nearest, c);
    offer(s.quadrants[quadrantOf(s.from, to)], c);
  }
}

// Visits the nearer side of each split first, and skips sides farther than anything still wanted.
// `offset` holds the distance from the query to the node's box along each axis, so a far side's
// distance follows from its split alone.
void searchNode(Search& s, std::int32_t index, double squared, std::array<double, 2> offset) {
  if (squared > s.radius) return;
  const KdNode& node = s.tree.nodes[static_cast<std::size_t>(index)];
  if (node.axis < 0) {
    visitLeaf(s, node);
    s.radius = searchRadius(s);
    return;
  }
  auto axis = static_cast<std::size_t>(node.axis);
  double gap = coordinate(s.from, node.axis) - node.split;
  bool lowFirst = gap < 0;
  searchNode(s, lowFirst ? node.low : node.high, squared, offset);
  double previous = offset[axis];
  offset[axis] = gap;
  searchNode(s, lowFirst ? node.high : node.low, squared - previous * previous + gap * gap, offset);
}

void collectFor(Search& s, std::int32_t self, std::vector<Candidate>& found) {
  s.self = self;
  s.from = s.points[static_cast<std::size_t>(self)];
  s.nearest.size = 0;
  for (BestList& q : s.quadrants) q.size = 0;
  s.radius = std::numeric_limits<double>::infinity();
  searchNode(s, 0, 0, {0, 0});
  found.assign(s.nearest.begin(), s.nearest.end());
  double giveUp = s.nearest.size == 0 ? 0 : QUADRANT_REACH * QUADRANT_REACH * s.nearest.worst();
  for (const BestList& q : s.quadrants) {
    for (const Candidate& c : q) {
      if (c.squared <= giveUp) found.push_back(c);
    }
  }
  std::sort(found.begin(), found.end(), closer);
  found.erase(std::unique(found.begin(), found.end(),
                          [](const Candidate& a, const Candidate& b) { return a.id == b.id; }),
              found.end());
}

} // namespace

NeighbourLists buildNeighbours(const std::vector<Point>& points, NeighbourCounts counts,
                               std::int32_t threads) {
  NeighbourLists lists;
  lists.start.assign(points.size() + 1, 0);
  if (points.empty()) return lists;
  KdTree tree = buildKdTree(points, LEAF_SIZE);
  // Each thread lists a stretch of the points on its own; the stretches are joined in order.
  std::size_t parts = std::clamp<std::size_t>(points.size() / FEWEST_PER_THREAD, 1,
                                              static_cast<std::size_t>(std::max(threads, 1)));
  std::vector<std::vector<std::int32_t>> ids(parts);
  auto listStretch = [&](std::size_t part) {
    std::size_t first = points.size() * part / parts, last = points.size() * (part + 1) / parts;
    Search search{points, tree, 0, Point{}, {}, {}, 0};
    search.nearest.capacity = std::min(static_cast<std::size_t>(counts.nearest), MOST_KEPT);
    for (BestList& q : search.quadrants)
      q.capacity = std::min(static_cast<std::size_t>(counts.perQuadrant), MOST_KEPT);
    ids[part].reserve((last - first) * static_cast<std::size_t>(counts.nearest + 2));
    std::vector<Candidate> found;
    for (std::size_t i = first; i < last; ++i) {
      collectFor(search, static_cast<std::int32_t>(i), found);
      for (const Candidate& c : found) ids[part].push_back(c.id);
      lists.start[i + 1] = static_cast<std::uint32_t>(ids[part].size());
    }
  };
  std::vector<std::thread> helpers;
  for (std::size_t part = 1; part < parts; ++part) helpers.emplace_back(listStretch, part);
  listStretch(0);
  for (std::thread& helper : helpers) helper.join();
  for (std::size_t part = 0; part < parts; ++part) {
    std::size_t first = points.size() * part / parts, last = points.size() * (part + 1) / parts;
    auto offset = static_cast<std::uint32_t>(lists.ids.size());
    for (std::size_t i = first; i < last; ++i) lists.start[i + 1] += offset;
    lists.ids.insert(lists.ids.end(), ids[part].begin(), ids[part].end());
  }
  return lists;
}

} // namespace brenvik::tour
