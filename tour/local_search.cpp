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

double dist(const LocalSearch& s, std::int32_t a, std::int32_t b) {
  return distance((*s.points)[static_cast<std::size_t>(a)], (*s.points)[static_cast<std::size_t>(b)]);
}

void exchange(LocalSearch& s, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  Reversal r = exchangeEdges(*s.tour, a, b, c, d);
  if (s.log) s.log->push_back(r);
}

void queueAll(LocalSearch& s, std::initializer_list<std::int32_t> points) {
  for (std::int32_t v : points) queuePoint(s, v);
}

// Levels of a chain, and the most points a trial exchange may move: a trial is undone more often than
// kept, and on an array tour a long reversal costs as much as thousands of short ones.
constexpr int CHAIN_DEPTH = 12;
constexpr std::int32_t LONGEST_TRIAL = 1000;

// How many of the best open exchanges a chain tries at each of its first levels; one below those.
constexpr std::size_t FIRST_BREADTH = 3;
constexpr int WIDE_LEVELS = 1;

struct Opening {
  double open;
  std::int32_t t3;
  std::int32_t t4;
};

void undoTrialTo(LocalSearch& s, std::size_t mark, std::size_t pointsMark) {
  while (s.trial.size() > mark) {
    reversePositions(*s.tour, s.trial.back());
    s.trial.pop_back();
  }
  s.trialPoints.resize(pointsMark);
}

void keepTrial(LocalSearch& s) {
  if (s.log) s.log->insert(s.log->end(), s.trial.begin(), s.trial.end());
  for (std::int32_t v : s.trialPoints) queuePoint(s, v);
  s.trial.clear();
}

// The chain so far has broken the tour edge t1-t2 with `gain` in hand. It looks for t3 near t2:
// adding t2-t3 and breaking t3-t4 leaves a tour closed by t4-t1. If no closing pays, the best open
// exchanges are made for trial and the chain goes on from the new edge t1-t4, while the gain so far
// stays positive; a trial that leads nowhere is undone.
bool extendChain(LocalSearch& s, std::int32_t t1, std::int32_t t2, double gain, int depth, double& change) {
  ArrayTour& t = *s.tour;
  bool t2Follows = successor(t, t1) == t2;
  std::array<Opening, FIRST_BREADTH> best{};
  std::size_t found = 0;
  std::size_t breadth = depth < WIDE_LEVELS ? FIRST_BREADTH : 1;
  for (std::int32_t t3 : neighboursOf(*s.lists, t2)) {
    double g1 = gain - dist(s, t2, t3);
    if (g1 <= s.epsilon) break;
    std::int32_t t4 = t2Follows ? predecessor(t, t3) : successor(t, t3);
    if (t3 == t1 || t4 == t2) continue;
    double open = g1 + dist(s, t3, t4);
    double closed = open - dist(s, t4, t1);
    if (closed > s.epsilon) {
      s.trial.push_back(exchangeEdges(t, t2, t1, t3, t4));
      s.trialPoints.insert(s.trialPoints.end(), {t3, t4});
      keepTrial(s);
      change -= closed;
      return true;
    }
    // Keeps the `breadth` largest open gains, largest first.
    std::size_t k = std::min(found, breadth);
    if (k == breadth && open <= best[k - 1].open) continue;
    if (k == breadth) --k;
    while (k > 0 && best[k - 1].open < open) {
      best[k] = best[k - 1];
      --k;
    }
    best[k] = Opening{open, t3, t4};
    found = std::min(found + 1, breadth);
  }
  if (depth + 1 == CHAIN_DEPTH) return false;
  for (std::size_t k = 0; k < found; ++k) {
    const Opening& o = best[k];
    if (exchangeLength(t, t2, t1, o.t3, o.t4) > s.longestTrial) continue;
    std::size_t mark = s.trial.size(), pointsMark = s.trialPoints.size();
    s.trial.push_back(exchangeEdges(t, t2, t1, o.t3, o.t4));
    s.trialPoints.insert(s.trialPoints.end(), {o.t3, o.t4});
    if (extendChain(s, t1, o.t4, o.open, depth + 1, change)) return true;
    undoTrialTo(s, mark, pointsMark);
  }
  return false;
}

bool tryChain(LocalSearch& s, std::int32_t t1, double& change) {
  for (Step step : {Step{true}, Step{false}}) {
    std::int32_t t2 = stepFrom(*s.tour, t1, step);
    s.trial.clear();
    s.trialPoints.assign({t1, t2});
    if (extendChain(s, t1, t2, dist(s, t1, t2), 0, change)) return true;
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
  if (inSegment(g, x) || inSegment(g, y) || x == g.after || y == g.before) return false;
  double xy = dist(s, x, y);
  double reversedCost = dist(s, x, g.last) + dist(s, g.first, y) - xy;
  double forwardCost = g.first == g.last ? reversedCost : dist(s, x, g.first) + dist(s, g.last, y) - xy;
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
  double removal = dist(s, g.before, g.first) + dist(s, g.last, g.after) - dist(s, g.before, g.after);
  if (removal <= s.epsilon) return false;
  for (std::int32_t end : {g.first, g.last}) {
    for (std::int32_t c : neighboursOf(*s.lists, end)) {
      if (removal - dist(s, c, end) <= s.epsilon) break;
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
  while (search.count > 0) {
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
