#include "tour/local_search.hpp"

#include <algorithm>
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

void undoTrial(LocalSearch& s) {
  for (auto r = s.trial.rbegin(); r != s.trial.rend(); ++r) reversePositions(*s.tour, *r);
  s.trial.clear();
}

void keepTrial(LocalSearch& s) {
  if (s.log) s.log->insert(s.log->end(), s.trial.begin(), s.trial.end());
  for (std::int32_t v : s.trialPoints) queuePoint(s, v);
  s.trial.clear();
}

// Breaks the tour edge t1-t2 and looks for t3 near t2: adding t2-t3 and breaking t3-t4 leaves a tour
// closed by t4-t1. If that closing does not pay, the best open exchange is made for trial and the
// chain goes on from the new edge t1-t4, while the gain so far stays positive.
bool tryChain(LocalSearch& s, std::int32_t t1, double& change) {
  ArrayTour& t = *s.tour;
  for (Step step : {Step{true}, Step{false}}) {
    std::int32_t t2 = stepFrom(t, t1, step);
    double gain = dist(s, t1, t2);
    s.trial.clear();
    s.trialPoints.assign({t1, t2});
    for (int depth = 0; depth < CHAIN_DEPTH; ++depth) {
      bool t2Follows = successor(t, t1) == t2;
      std::int32_t bestT3 = -1, bestT4 = -1;
      double bestOpen = 0;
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
        if (open > bestOpen) {
          bestOpen = open;
          bestT3 = t3;
          bestT4 = t4;
        }
      }
      if (bestT3 < 0 || depth + 1 == CHAIN_DEPTH) break;
      if (exchangeLength(t, t2, t1, bestT3, bestT4) > s.longestTrial) break;
      s.trial.push_back(exchangeEdges(t, t2, t1, bestT3, bestT4));
      s.trialPoints.insert(s.trialPoints.end(), {bestT3, bestT4});
      gain = bestOpen;
      t2 = bestT4;
    }
    undoTrial(s);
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

// Moves the segment between x and y (y following x in direction `step`), reversed or not.
void moveSegment(LocalSearch& s, const Segment& g, std::int32_t x, std::int32_t y, bool reversed) {
  exchange(s, g.before, g.first, x, y);
  exchange(s, g.before, x, g.after, g.last);
  if (!reversed && g.first != g.last) exchange(s, x, g.last, g.first, y);
  queueAll(s, {g.before, g.after, g.first, g.last, x, y});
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
  moveSegment(s, g, x, y, reversedCost <= forwardCost);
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
