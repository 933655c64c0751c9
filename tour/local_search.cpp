#include "tour/local_search.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace brenvik {

namespace {

struct Step {
  bool forward;
};

std::int32_t stepFrom(const ArrayTour& t, std::int32_t v, Step s) {
  return s.forward ? successor(t, v) : predecessor(t, v);
}

std::int32_t stepBack(const ArrayTour& t, std::int32_t v, Step s) {
  return s.forward ? predecessor(t, v) : successor(t, v);
}

void exchange(LocalSearch& s, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  Reversal r = exchangeEdges(*s.tour, a, b, c, d);
  if (s.log) s.log->push_back(r);
}

void queueAll(LocalSearch& s, std::initializer_list<std::int32_t> points) {
  for (std::int32_t v : points) queuePoint(s, v);
}

// Levels of a chain, and the most points a trial exchange may move: a trial is undone more often than
// kept, and on an array tour a long reversal costs as much as thousands of short ones. Paths of a few
// thousand points take every trial; longer caps cost more time than they gain.
constexpr std::size_t CHAIN_DEPTH = 30;
constexpr std::int32_t LONGEST_TRIAL = 5000;

// How many of the best open exchanges a chain tries at each of its first levels; one below those.
constexpr std::array<std::size_t, 3> BREADTH{3, 3, 2};
constexpr std::size_t WIDEST = 3;

struct Opening {
  double open;
  std::int32_t t3;
  std::int32_t t4;
};

bool sameEdge(ChainEdge e, std::int32_t a, std::int32_t b) {
  return (e.a == a && e.b == b) || (e.a == b && e.b == a);
}

bool among(const std::vector<ChainEdge>& edges, std::int32_t a, std::int32_t b) {
  return std::any_of(edges.begin(), edges.end(), [&](ChainEdge e) { return sameEdge(e, a, b); });
}

void undoTrialTo(LocalSearch& s, std::size_t mark) {
  while (s.trial.size() > mark) {
    reversePositions(*s.tour, s.trial.back());
    s.trial.pop_back();
  }
  s.trialPoints.resize(2 + 2 * mark);
  s.added.resize(mark);
  s.removed.resize(mark + 1);
}

// Adds t2-t3 and breaks t3-t4 for trial.
void tryExchange(LocalSearch& s, std::int32_t t1, std::int32_t t2, std::int32_t t3, std::int32_t t4) {
  s.trial.push_back(exchangeEdges(*s.tour, t2, t1, t3, t4));
  s.trialPoints.insert(s.trialPoints.end(), {t3, t4});
  s.added.push_back(ChainEdge{t2, t3});
  s.removed.push_back(ChainEdge{t3, t4});
}

void keepTrial(LocalSearch& s) {
  if (s.log) s.log->insert(s.log->end(), s.trial.begin(), s.trial.end());
  for (std::int32_t v : s.trialPoints) queuePoint(s, v);
  s.trial.clear();
}

// The chain so far has broken the tour edge t1-t2 with `gain` in hand. It looks for t3 near t2:
// adding t2-t3 and breaking t3-t4 leaves a tour closed by t4-t1. The first such closing that pays is
// kept. Otherwise the best open exchanges (several at the first levels, one below) are made for trial
// and the chain goes on from the new edge t1-t4 while the gain so far stays positive; an edge added is
// not broken again, nor one broken added back. A trial that leads nowhere is undone.
bool extendChain(LocalSearch& s, std::int32_t t1, std::int32_t t2, double gain, std::size_t depth,
                 double& change) {
  ArrayTour& t = *s.tour;
  bool t2Follows = successor(t, t1) == t2;
  std::array<Opening, WIDEST> chosen{};
  std::size_t found = 0;
  std::size_t breadth = depth < BREADTH.size() ? BREADTH[depth] : 1;
  for (std::int32_t t3 : neighboursOf(*s.lists, t2)) {
    double g1 = gain - distance(*s.points, t2, t3);
    if (g1 <= s.epsilon) break;
    std::int32_t t4 = t2Follows ? predecessor(t, t3) : successor(t, t3);
    if (t3 == t1 || t4 == t2 || !removable(s, t3, t4)) continue;
    double open = g1 + distance(*s.points, t3, t4);
    double closed = open - distance(*s.points, t4, t1);
    if (closed > s.epsilon) {
      tryExchange(s, t1, t2, t3, t4);
      keepTrial(s);
      change -= closed;
      return true;
    }
    // Keeps the `breadth` largest open gains, largest first. The edge rules only steer the chain, so
    // a closing above may break them.
    std::size_t k = std::min(found, breadth);
    if (k == breadth && open <= chosen[k - 1].open) continue;
    if (among(s.removed, t2, t3) || among(s.added, t3, t4)) continue;
    if (k == breadth) --k;
    while (k > 0 && chosen[k - 1].open < open) {
      chosen[k] = chosen[k - 1];
      --k;
    }
    chosen[k] = Opening{open, t3, t4};
    found = std::min(found + 1, breadth);
  }
  if (depth + 1 == CHAIN_DEPTH) return false;
  for (std::size_t k = 0; k < found; ++k) {
    const Opening& o = chosen[k];
    if (exchangeLength(t, t2, t1, o.t3, o.t4) > s.longestTrial) continue;
    std::size_t mark = s.trial.size();
    tryExchange(s, t1, t2, o.t3, o.t4);
    if (extendChain(s, t1, o.t4, o.open, depth + 1, change)) return true;
    undoTrialTo(s, mark);
  }
  return false;
}

bool tryChain(LocalSearch& s, std::int32_t t1, double& change) {
  for (Step step : {Step{true}, Step{false}}) {
    std::int32_t t2 = stepFrom(*s.tour, t1, step);
    if (!removable(s, t1, t2)) continue;
    s.trial.clear();
    s.trialPoints.assign({t1, t2});
    s.added.clear();
    s.removed.assign({ChainEdge{t1, t2}});
    if (extendChain(s, t1, t2, distance(*s.points, t1, t2), 0, change)) return true;
  }
  return false;
}

struct Segment {
  std::int32_t first; // s1, where the segment starts
  std::int32_t last;  // s2, `length - 1` steps on
  std::int32_t before;
  std::int32_t after;
  std::int32_t middle; // the point between for a segment of three, else `first`
};

bool inSegment(const Segment& g, std::int32_t v) {
  return v == g.first || v == g.last || v == g.middle;
}

// Tries to put the segment between x and y, where y follows x in the segment's direction.
bool tryInsertion(LocalSearch& s, const Segment& g, std::int32_t x, std::int32_t y, double removal,
                  double& change) {
  if (inSegment(g, x) || inSegment(g, y) || x == g.after || y == g.before || !removable(s, x, y))
    return false;
  double xy = distance(*s.points, x, y);
  double reversedCost = distance(*s.points, x, g.last) + distance(*s.points, g.first, y) - xy;
  double forwardCost = g.first == g.last
                           ? reversedCost
                           : distance(*s.points, x, g.first) + distance(*s.points, g.last, y) - xy;
  double cost = std::min(reversedCost, forwardCost);
  if (cost - removal >= -s.epsilon) return false;
  movePath(s, TourPath{g.before, g.first, g.last, g.after}, x, y, reversedCost <= forwardCost);
  change += cost - removal;
  return true;
}

// Moves the segment of `length` points starting at a (in direction `step`) next to a neighbour of one
// of its ends, reversed when that is shorter.
bool tryOrOpt(LocalSearch& s, std::int32_t a, std::int32_t length, Step step, double& change) {
  const ArrayTour& t = *s.tour;
  Segment g{a, a, stepBack(t, a, step), -1, a};
  for (std::int32_t k = 1; k < length; ++k) {
    g.last = stepFrom(t, g.last, step);
    if (k == 1 && length == 3) g.middle = g.last;
  }
  g.after = stepFrom(t, g.last, step);
  if (inSegment(g, g.before) || inSegment(g, g.after) || g.before == g.after) return false;
  if (!removable(s, g.before, g.first) || !removable(s, g.last, g.after)) return false;
  double removal = distance(*s.points, g.before, g.first) + distance(*s.points, g.last, g.after) -
                   distance(*s.points, g.before, g.after);
  if (removal <= s.epsilon) return false;
  for (std::int32_t end : {g.first, g.last}) {
    for (std::int32_t c : neighboursOf(*s.lists, end)) {
      if (removal - distance(*s.points, c, end) <= s.epsilon) break;
      if (inSegment(g, c)) continue;
      if (tryInsertion(s, g, c, stepFrom(t, c, step), removal, change)) return true;
      if (tryInsertion(s, g, stepBack(t, c, step), c, removal, change)) return true;
    }
    if (g.first == g.last) break;
  }
  return false;
}

bool improveFrom(LocalSearch& s, std::int32_t a, double& change) {
  if (tryChain(s, a, change)) return true;
  for (std::int32_t length = 1; length <= 3; ++length) {
    for (Step step : {Step{true}, Step{false}}) {
      if (tryOrOpt(s, a, length, step, change)) return true;
    }
  }
  return false;
}

// How often improveTour asks `look`, in points taken from the queue.
constexpr std::uint32_t POINTS_PER_LOOK = 4096;

} // namespace

void startLocalSearch(LocalSearch& search, const std::vector<Point>& points, const NeighbourLists& lists,
                      ArrayTour& tour) {
  search.points = &points;
  search.lists = &lists;
  search.tour = &tour;
  search.epsilon = gainEpsilon(points);
  search.longestTrial = LONGEST_TRIAL;
  search.queue.assign(points.size(), 0);
  search.queued.assign(points.size(), 0);
  search.head = 0;
  search.count = 0;
}

void movePath(LocalSearch& s, const TourPath& path, std::int32_t x, std::int32_t y, bool reversed) {
  exchange(s, path.before, path.first, x, y);
  exchange(s, path.before, x, path.after, path.last);
  if (!reversed && path.first != path.last) exchange(s, x, path.last, path.first, y);
  queueAll(s, {path.before, path.after, path.first, path.last, x, y});
}

void queuePoint(LocalSearch& search, std::int32_t v) {
  auto u = static_cast<std::size_t>(v);
  if (search.queued[u]) return;
  search.queued[u] = 1;
  std::size_t slot = search.head + search.count;
  if (slot >= search.queue.size()) slot -= search.queue.size();
  search.queue[slot] = v;
  ++search.count;
}

double improveTour(LocalSearch& search) {
  double change = 0;
  if (search.queue.size() < 4) {
    search.count = 0;
    std::fill(search.queued.begin(), search.queued.end(), std::uint8_t{0});
    return 0;
  }
  std::uint32_t sinceLook = 0;
  while (search.count > 0) {
    if (++sinceLook == POINTS_PER_LOOK) {
      sinceLook = 0;
      if (search.look && !search.look(change)) break;
    }
    std::int32_t a = search.queue[search.head];
    if (++search.head == search.queue.size()) search.head = 0;
    --search.count;
    search.queued[static_cast<std::size_t>(a)] = 0;
    improveFrom(search, a, change);
  }
  return change;
}

double gainEpsilon(const std::vector<Point>& points) {
  double extent = 0;
  for (const Point& p : points) extent = std::max({extent, std::abs(p.x), std::abs(p.y)});
  return std::max(extent, 1.0) * 1e-12;
}

} // namespace brenvik
