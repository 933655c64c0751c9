#include "tour/solver.hpp"

#include "tour/crossings.hpp"
#include "tour/duplicates.hpp"
#include "tour/greedy.hpp"
#include "tour/iterated_search.hpp"
#include "tour/local_search.hpp"
#include "tour/neighbours.hpp"
#include "tour/parallel_search.hpp"
#include "tour/renumbering.hpp"
#include "tour/small_tour.hpp"
#include "tour/uncrossing.hpp"

#include <algorithm>
#include <chrono>
#include <numeric>

namespace brenvik::tour {

namespace {

using Clock = std::chrono::steady_clock;

// Four nearest and three per quadrant: against eight and two, the kicks end shorter at equal time (the
// quadrants bridge gaps that the nearest miss), and longer lists only cost time.
constexpr NeighbourCounts CANDIDATES{4, 3};

// How often the kicks look at the clock and report, in kicks.
constexpr std::int64_t KICKS_PER_LOOK = 128;

// Seconds beyond this would overflow the clock's count; no run lasts that long anyway.
constexpr double LONGEST_DEADLINE = 1e9;

constexpr std::size_t MOST_CONFLICTS_COUNTED = std::size_t{1} << 22;

// The solve's side of the watch: the report it keeps up to date and the last command heard.
struct Watcher {
  const SolveWatch& watch;
  const DistinctPoints& distinct;
  Clock::time_point began = Clock::now();
  SolveReport report;
  // The current tour of distinct places, once there is one: as a list, or as an order while threads
  // work on parts of it.
  const TwoLevelList* list = nullptr;
  const std::vector<std::int32_t>* order = nullptr;
  const std::vector<std::int32_t>* original = nullptr; // the places' numbers before renumbering
  SolveCommand command = SolveCommand::proceed;
};

double secondsSince(Clock::time_point then) {
  return std::chrono::duration<double>(Clock::now() - then).count();
}

// Tells the watch how things stand; true while it wants the search to go on.
bool look(Watcher& w, double length) {
  SolveReport& r = w.report;
  r.length = length;
  r.seconds = secondsSince(w.began);
  r.copyTour = [&w](std::vector<std::int32_t>& order) {
    order.clear();
    if (w.list) {
      order = listOrder(*w.list);
    } else if (w.order) {
      order = *w.order;
    }
    if (w.original) {
      for (std::int32_t& v : order) v = (*w.original)[static_cast<std::size_t>(v)];
    }
    if (w.distinct.points.size() != w.distinct.members.size()) order = expandTour(w.distinct, order);
  };
  SolveCommand heard = w.watch(r);
  r.copyTour = nullptr;
  if (heard != SolveCommand::proceed && w.command != SolveCommand::abandon) w.command = heard;
  return w.command == SolveCommand::proceed;
}

void beginStage(Watcher& w, SolveStage stage, double length) {
  w.report.stage = stage;
  w.report.stageStartLength = length;
  look(w, length);
}

Clock::time_point deadlineAfter(Clock::time_point start, double seconds) {
  return start + std::chrono::duration_cast<Clock::duration>(
                     std::chrono::duration<double>(std::min(seconds, LONGEST_DEADLINE)));
}

// The given start tour as a tour of the distinct places: each place where it first visits one of the
// place's dots.
std::vector<std::int32_t> placesInOrder(const DistinctPoints& distinct,
                                        const std::vector<std::int32_t>& start) {
  std::vector<std::int32_t> placeOf(distinct.members.size());
  for (std::size_t p = 0; p + 1 < distinct.start.size(); ++p) {
    for (std::uint32_t k = distinct.start[p]; k < distinct.start[p + 1]; ++k)
      placeOf[static_cast<std::size_t>(distinct.members[k])] = static_cast<std::int32_t>(p);
  }
  std::vector<std::int32_t> order;
  order.reserve(distinct.points.size());
  std::vector<bool> seen(distinct.points.size(), false);
  for (std::int32_t v : start) {
    std::int32_t place = placeOf[static_cast<std::size_t>(v)];
    if (seen[static_cast<std::size_t>(place)]) continue;
    seen[static_cast<std::size_t>(place)] = true;
    order.push_back(place);
  }
  return order;
}

double kickAlone(LocalSearch& search, const SolveOptions& options, Watcher& w, double length) {
  Random random = seedRandom(options.seed);
  Clock::time_point began = Clock::now();
  Clock::time_point deadline = deadlineAfter(began, options.seconds);
  auto keepGoing = [&](std::int64_t kicks, double change) {
    if (options.kicks && kicks >= *options.kicks) return false;
    if (kicks % KICKS_PER_LOOK != 0) return true;
    Clock::time_point now = Clock::now();
    w.report.kicks = kicks;
    w.report.secondsLeft =
        options.kicks ? 0 : std::max(0.0, std::chrono::duration<double>(deadline - now).count());
    if (!look(w, length + change)) return false;
    return options.kicks || now < deadline;
  };
  KickRecord record;
  return iterateLocalSearch(search, random, record, keepGoing);
}

double kickInParts(const std::vector<Point>& points, const NeighbourLists& lists,
                   std::vector<std::int32_t>& tour, const SolveOptions& options, Watcher& w, double length) {
  SplitSearchPlan plan;
  plan.threads = options.threads;
  plan.seed = options.seed;
  plan.kicks = options.kicks;
  plan.deadline = deadlineAfter(Clock::now(), options.seconds);
  auto between = [&](const SearchState& state) {
    w.report.kicks = state.kicks;
    w.report.secondsLeft =
        options.kicks ? 0
                      : std::max(0.0, std::chrono::duration<double>(plan.deadline - Clock::now()).count());
    return look(w, length + state.change);
  };
  return improveInParts(points, lists, tour, plan, between);
}

Solution solveDistinct(const std::vector<Point>& points, const SolveOptions& options, Watcher& w,
                       std::vector<std::int32_t> start) {
  Solution solution;
  if (points.size() <= EXHAUSTIVE_POINTS) {
    beginStage(w, SolveStage::construction, 0);
    solution.order = shortestSmallTour(points);
    return solution;
  }
  beginStage(w, SolveStage::neighbours, 0);
  if (w.command == SolveCommand::abandon) return solution;
  NeighbourLists lists = buildNeighbours(points, CANDIDATES, options.threads);
  beginStage(w, SolveStage::construction, 0);
  if (w.command == SolveCommand::abandon) return solution;
  Renumbered local = renumberAlong(points, lists, start.empty() ? greedyTour(points, lists) : start);
  lists = {};
  w.original = &local.original;
  std::vector<std::int32_t> order(local.points.size());
  std::iota(order.begin(), order.end(), 0);
  w.order = &order;
  double length = tourLength(local.points, Metric::euclidean, order);
  bool split = options.threads > 1 && order.size() >= static_cast<std::size_t>(FEWEST_PER_THREAD) *
                                                          static_cast<std::size_t>(options.threads);
  auto lookInParts = [&](const SearchState& state) { return look(w, length + state.change); };

  std::vector<std::int32_t> heldBack;
  bool searchedInParts = false;
  if (w.command == SolveCommand::proceed) {
    beginStage(w, SolveStage::localSearch, length);
    if (split && w.command == SolveCommand::proceed) {
      length += searchInParts(local.points, local.lists, order, options.threads, lookInParts, heldBack);
      searchedInParts = true;
    }
  }
  TwoLevelList list = makeTwoLevelList(order);
  w.list = &list;
  w.order = nullptr;
  LocalSearch search;
  startLocalSearch(search, local.points, local.lists, list);
  if (w.command == SolveCommand::proceed) {
    for (std::int32_t v : searchedInParts ? heldBack : order) queuePoint(search, v);
    double before = length;
    search.look = [&](double change) { return look(w, before + change); };
    length += improveTour(search);
    search.look = nullptr;
  }
  if (!options.quick && w.command == SolveCommand::proceed) {
    beginStage(w, SolveStage::kicks, length);
    if (split && w.command == SolveCommand::proceed) {
      order = listOrder(list);
      w.order = &order;
      w.list = nullptr;
      length += kickInParts(local.points, local.lists, order, options, w, length);
      list = makeTwoLevelList(order);
      w.list = &list;
      w.order = nullptr;
    } else if (w.command == SolveCommand::proceed) {
      length += kickAlone(search, options, w, length);
    }
  }
  if (w.command == SolveCommand::abandon) {
    w.list = nullptr;
    return solution;
  }
  w.report.secondsLeft = 0;
  beginStage(w, SolveStage::uncrossing, length);
  solution.conflicts = removeCrossings(search);
  w.list = nullptr;
  solution.order = listOrder(list);
  restoreNumbers(local, solution.order);
  return solution;
}

} // namespace

std::string_view stageName(SolveStage stage) {
  switch (stage) {
  case SolveStage::neighbours:
    return "neighbours";
  case SolveStage::construction:
    return "construction";
  case SolveStage::localSearch:
    return "local search";
  case SolveStage::kicks:
    return "kicks";
  case SolveStage::uncrossing:
    return "uncrossing";
  }
  return "";
}

Solution solveTour(const std::vector<Point>& points, const SolveOptions& options, const SolveWatch& watch) {
  DistinctPoints distinct = mergeDuplicates(points);
  Watcher w{watch, distinct, Clock::now(), {}, nullptr, nullptr, nullptr, SolveCommand::proceed};
  bool allDistinct = distinct.points.size() == points.size();
  std::vector<std::int32_t> start;
  if (!options.start.empty()) start = allDistinct ? options.start : placesInOrder(distinct, options.start);
  Solution solution = solveDistinct(distinct.points, options, w, std::move(start));
  if (solution.order.empty() && !points.empty()) {
    solution.abandoned = true;
    return solution;
  }
  if (!allDistinct) {
    solution.order = expandTour(distinct, solution.order);
    solution.conflicts = findConflicts(points, solution.order, MOST_CONFLICTS_COUNTED).size();
  } else if (points.size() <= EXHAUSTIVE_POINTS) {
    solution.conflicts = findConflicts(points, solution.order, MOST_CONFLICTS_COUNTED).size();
  }
  return solution;
}

} // namespace brenvik::tour
