#include "tour/local_search.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace brenvik::tour {

namespace {

// Chains go down 50 levels; the first levels try several steps (Applegate, Cook and Rohe found breadth
// at the top levels worth more than at depth), and the first level also tries three-edge steps.
constexpr std::size_t CHAIN_DEPTH = 50;
constexpr std::array<std::size_t, 5> CHAIN_BREADTH{3, 3, 2, 1, 1};
constexpr std::size_t MOST_BREADTH = *std::max_element(CHAIN_BREADTH.begin(), CHAIN_BREADTH.end());
constexpr std::size_t THREE_WAY_LEVELS = 1;

struct Step {
  bool forward;
};

std::int32_t stepFrom(const TwoLevelList& t, std::int32_t v, Step s) {
  return s.forward ? successor(t, v) : predecessor(t, v);
}

std::int32_t stepBack(const TwoLevelList& t, std::int32_t v, Step s) {
  return s.forward ? predecessor(t, v) : successor(t, v);
}

void queueAll(LocalSearch& s, std::initializer_list<std::int32_t> points) {
  for (std::int32_t v : points) queuePoint(s, v);
}

struct Opening {
  double open;       // the gain with the new gap left open
  std::int32_t from; // the end of the gap the step starts at
  std::int32_t t3;
  std::int32_t t4;
  std::int32_t t5; // -1 for a plain exchange
  std::int32_t t6;
};

bool inChain(const LocalSearch& s, bool added, std::int32_t a, std::int32_t b) {
  for (std::int32_t k = s.chainHead[static_cast<std::size_t>(a)]; k >= 0;) {
    const ChainLink& link = s.chainLinks[static_cast<std::size_t>(k)];
    if (link.partner == b && link.added == added) return true;
    k = link.next;
  }
  return false;
}

bool wasAdded(const LocalSearch& s, std::int32_t a, std::int32_t b) {
  return inChain(s, true, a, b);
}

bool wasRemoved(const LocalSearch& s, std::int32_t a, std::int32_t b) {
  return inChain(s, false, a, b);
}

void noteEdge(LocalSearch& s, bool added, std::int32_t a, std::int32_t b) {
  for (auto [owner, partner] : {std::pair{a, b}, std::pair{b, a}}) {
    std::int32_t& head = s.chainHead[static_cast<std::size_t>(owner)];
    s.chainLinks.push_back(ChainLink{owner, partner, head, added});
    head = static_cast<std::int32_t>(s.chainLinks.size() - 1);
  }
}

// Forgets the chain's edges beyond the first `keep` links, latest first.
void forgetEdges(LocalSearch& s, std::size_t keep) {
  while (s.chainLinks.size() > keep) {
    const ChainLink& link = s.chainLinks.back();
    s.chainHead[static_cast<std::size_t>(link.owner)] = link.next;
    s.chainLinks.pop_back();
  }
}

// How far a chain has got, to go back to.
struct ChainMark {
  std::size_t trial;
  std::size_t points;
  std::size_t links;
};

ChainMark markChain(const LocalSearch& s) {
  return {s.trial.size(), s.trialPoints.size(), s.chainLinks.size()};
}

void undoChainTo(LocalSearch& s, const ChainMark& mark) {
  undoExchanges(*s.tour, s.trial, mark.trial);
  s.trialPoints.resize(mark.points);
  forgetEdges(s, mark.links);
}

void trialExchange(LocalSearch& s, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  exchangeEdges(*s.tour, a, b, c, d);
  s.trial.push_back(Exchange{a, b, c, d});
}

// Makes the step for trial; the tour then holds the edge from the gap's other end to the step's last
// point, which closing the chain breaks.
void makeStep(LocalSearch& s, std::int32_t other, const Opening& o) {
  std::int32_t q = o.from;
  if (o.t5 < 0) {
    trialExchange(s, q, other, o.t3, o.t4);
    s.trialPoints.insert(s.trialPoints.end(), {o.t3, o.t4});
    noteEdge(s, true, q, o.t3);
    noteEdge(s, false, o.t3, o.t4);
    return;
  }
  // Three edges: t3-t4 and t5-t6 broken, q-t3 and t4-t5 added, t5 on the side of t3 that holds q.
  const TwoLevelList& t = *s.tour;
  bool sixAhead = (successor(t, other) == q) == (successor(t, o.t5) == o.t6);
  if (sixAhead) {
    trialExchange(s, other, q, o.t3, o.t4);
    trialExchange(s, other, o.t3, o.t6, o.t5);
    trialExchange(s, o.t3, o.t5, q, o.t4);
  } else {
    trialExchange(s, other, q, o.t6, o.t5);
    trialExchange(s, q, o.t5, o.t3, o.t4);
  }
  s.trialPoints.insert(s.trialPoints.end(), {o.t3, o.t4, o.t5, o.t6});
  noteEdge(s, true, q, o.t3);
  noteEdge(s, true, o.t4, o.t5);
  noteEdge(s, false, o.t3, o.t4);
  noteEdge(s, false, o.t5, o.t6);
}

void keepTrial(LocalSearch& s) {
  if (s.log) s.log->insert(s.log->end(), s.trial.begin(), s.trial.end());
  for (std::int32_t v : s.trialPoints) queuePoint(s, v);
  s.trial.clear();
}

// The best open steps of one level, largest gain first.
struct Choice {
  std::array<Opening, MOST_BREADTH> best;
  std::size_t found = 0;
  std::size_t breadth = 0;
};

void offer(Choice& c, const Opening& o) {
  std::size_t k = std::min(c.found, c.breadth);
  if (k == c.breadth) {
    if (o.open <= c.best[k - 1].open) return;
    --k;
  }
  while (k > 0 && c.best[k - 1].open < o.open) {
    c.best[k] = c.best[k - 1];
    --k;
  }
  c.best[k] = o;
  c.found = std::min(c.found + 1, c.breadth);
}

// Steps that start at the gap's end q (the other end is p). The plain step adds q-t3 and breaks t3-t4
// on the side that keeps one cycle. Breaking t3's other edge instead would cut off the cycle through q
// and t3; a third exchange, adding t4-t5 for a t5 on that cycle and breaking t5-t6, joins it again.
// A step whose closing pays is made at once and true returned. Otherwise the best open steps are
// offered to `choice`; the edge rules (an added edge is not broken again, nor a broken one added back)
// only steer the chain, so a closing may break them.
bool stepsFrom(LocalSearch& s, std::int32_t q, std::int32_t p, double gain, bool threeWay, Choice& choice,
               double& change) {
  const TwoLevelList& t = *s.tour;
  const std::vector<Point>& points = *s.points;
  bool qAhead = successor(t, p) == q;
  const NeighbourLists& lists = *s.lists;
  for (std::uint32_t k = lists.start[static_cast<std::size_t>(q)];
       k < lists.start[static_cast<std::size_t>(q) + 1]; ++k) {
    double g1 = gain - s.listLengths[k];
    if (g1 <= s.epsilon) break;
    std::int32_t t3 = lists.ids[k];
    if (t3 == p) continue;
    std::int32_t t4 = qAhead ? predecessor(t, t3) : successor(t, t3);
    if (t4 != q && removable(s, t3, t4)) {
      double open = g1 + distance(points, t3, t4);
      double closed = open - distance(points, t4, p);
      Opening o{open, q, t3, t4, -1, -1};
      if (closed > s.epsilon) {
        makeStep(s, p, o);
        keepTrial(s);
        change -= closed;
        return true;
      }
      if (!wasAdded(s, t3, t4) && !wasRemoved(s, t3, q)) offer(choice, o);
    }
    if (!threeWay) continue;
    t4 = qAhead ? successor(t, t3) : predecessor(t, t3);
    if (t4 == p || !removable(s, t3, t4) || wasAdded(s, t3, t4)) continue;
    double g2 = g1 + distance(points, t3, t4);
    for (std::uint32_t j = lists.start[static_cast<std::size_t>(t4)];
         j < lists.start[static_cast<std::size_t>(t4) + 1]; ++j) {
      double g3 = g2 - s.listLengths[j];
      if (g3 <= s.epsilon) break;
      std::int32_t t5 = lists.ids[j];
      if (t5 == t3 || !(qAhead ? between(t, q, t5, t3) : between(t, t3, t5, q))) continue;
      for (bool ahead : {true, false}) {
        std::int32_t t6 = ahead == qAhead ? successor(t, t5) : predecessor(t, t5);
        if ((t5 == t3 && ahead) || (t5 == q && !ahead) || !removable(s, t5, t6)) continue;
        double open = g3 + distance(points, t5, t6);
        double closed = open - distance(points, t6, p);
        Opening o{open, q, t3, t4, t5, t6};
        if (closed > s.epsilon) {
          makeStep(s, p, o);
          keepTrial(s);
          change -= closed;
          return true;
        }
        if (!wasRemoved(s, t3, q) && !wasRemoved(s, t5, t4) && !wasAdded(s, t5, t6)) offer(choice, o);
      }
    }
  }
  return false;
}

// The chain so far has made its exchanges with `gain` in hand; the tour holds the edge p-q, which
// closing the chain breaks. The first closing that pays is kept. Otherwise the best open steps (several
// at the first levels, one below) are made for trial and the chain goes on from the new gap while the
// gain stays positive. A trial that leads nowhere is undone.
bool extendChain(LocalSearch& s, std::int32_t p, std::int32_t q, double gain, std::size_t depth,
                 double& change) {
  Choice choice;
  choice.breadth = depth < CHAIN_BREADTH.size() ? CHAIN_BREADTH[depth] : 1;
  if (stepsFrom(s, q, p, gain, depth < THREE_WAY_LEVELS, choice, change)) return true;
  if (depth + 1 >= CHAIN_DEPTH) return false;
  for (std::size_t k = 0; k < choice.found; ++k) {
    const Opening& o = choice.best[k];
    std::int32_t other = o.from == q ? p : q;
    ChainMark mark = markChain(s);
    makeStep(s, other, o);
    if (extendChain(s, other, o.t5 < 0 ? o.t4 : o.t6, o.open, depth + 1, change)) return true;
    undoChainTo(s, mark);
  }
  return false;
}

bool tryChain(LocalSearch& s, std::int32_t t1, double& change) {
  for (Step step : {Step{true}, Step{false}}) {
    std::int32_t t2 = stepFrom(*s.tour, t1, step);
    if (!removable(s, t1, t2)) continue;
    s.trial.clear();
    s.trialPoints.assign({t1, t2});
    forgetEdges(s, 0);
    noteEdge(s, false, t1, t2);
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
  const TwoLevelList& t = *s.tour;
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
                      TwoLevelList& tour) {
  search.points = &points;
  search.lists = &lists;
  search.listLengths.resize(lists.ids.size());
  for (std::size_t v = 0; v + 1 < lists.start.size(); ++v) {
    for (std::uint32_t k = lists.start[v]; k < lists.start[v + 1]; ++k)
      search.listLengths[k] = distance(points, static_cast<std::int32_t>(v), lists.ids[k]);
  }
  search.tour = &tour;
  search.epsilon = gainEpsilon(points);
  search.queue.assign(points.size(), 0);
  search.queued.assign(points.size(), 0);
  search.chainLinks.clear();
  search.chainHead.assign(points.size(), -1);
  search.head = 0;
  search.count = 0;
}

void exchange(LocalSearch& s, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  exchangeEdges(*s.tour, a, b, c, d);
  if (s.log) s.log->push_back(Exchange{a, b, c, d});
}

void undoExchanges(TwoLevelList& tour, std::vector<Exchange>& log, std::size_t mark) {
  while (log.size() > mark) {
    const Exchange& e = log.back();
    exchangeEdges(tour, e.a, e.c, e.b, e.d);
    log.pop_back();
  }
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
    ++search.looked;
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

} // namespace brenvik::tour
