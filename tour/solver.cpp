#include "tour/solver.hpp"

#include "tour/array_tour.hpp"
#include "tour/crossings.hpp"
#include "tour/duplicates.hpp"
#include "tour/greedy.hpp"
#include "tour/local_search.hpp"
#include "tour/neighbours.hpp"
#include "tour/parallel_search.hpp"
#include "tour/perturbation.hpp"
#include "tour/small_tour.hpp"
#include "tour/uncrossing.hpp"

#include <algorithm>
#include <chrono>

namespace brenvik {

namespace {

// Eight nearest and two per quadrant: shorter lists end measurably longer, longer ones only cost time.
constexpr NeighbourCounts CANDIDATES{8, 2};

// How often the improvement loop looks at the clock and reports, in kicks.
constexpr std::int64_t KICKS_PER_LOOK = 128;

// Seconds beyond this would overflow the clock's count; no run lasts that long anyway.
constexpr double LONGEST_DEADLINE = 1e9;

constexpr std::size_t MOST_CONFLICTS_COUNTED = std::size_t{1} << 22;

Solution solveDistinct(const std::vector<Point>& points, const SolveOptions& options,
                       const SolveProgress& progress) {
  if (points.size() <= EXHAUSTIVE_POINTS) {
    Solution small;
    small.order = shortestSmallTour(points);
    small.conflicts = findConflicts(points, small.order, MOST_CONFLICTS_COUNTED).size();
    return small;
  }
  progress("neighbours", 0);
  NeighbourLists lists = buildNeighbours(points, CANDIDATES);
  progress("greedy", 0);
  ArrayTour tour = makeArrayTour(greedyTour(points, lists));
  double length = tourLength(points, Metric::euclidean, tour.order);
  progress("local search", length);

  LocalSearch search;
  startLocalSearch(search, points, lists, tour);
  bool split = options.threads > 1 && tourSize(tour) >= std::int64_t{FEWEST_PER_THREAD} * options.threads;
  if (split) length += searchInParts(points, lists, tour, options.threads);
  for (std::int32_t v : tour.order) queuePoint(search, v);
  length += improveTour(search);

  if (!options.quick) {
    progress("improve", length);
    auto began = std::chrono::steady_clock::now();
    if (split) {
      SplitSearchPlan plan;
      plan.threads = options.threads;
      plan.seed = options.seed;
      plan.kicks = options.iterations;
      plan.deadline = began + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(std::min(options.seconds, LONGEST_DEADLINE)));
      length += improveInParts(points, lists, tour, plan,
                               [&](double change) { progress("improve", length + change); });
    } else {
      Random random = seedRandom(options.seed);
      auto keepGoing = [&](std::int64_t kicks, double change) {
        if (options.iterations && kicks >= *options.iterations) return false;
        if (kicks % KICKS_PER_LOOK != 0) return true;
        progress("improve", length + change);
        if (options.iterations) return true;
        std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
        return spent.count() < options.seconds;
      };
      length += iterateLocalSearch(search, random, keepGoing);
    }
  }

  progress("uncross", length);
  Solution solution;
  solution.conflicts = removeCrossings(search);
  solution.order = std::move(tour.order);
  return solution;
}

} // namespace

Solution solveTour(const std::vector<Point>& points, const SolveOptions& options,
                   const SolveProgress& progress) {
  DistinctPoints distinct = mergeDuplicates(points);
  if (distinct.points.size() == points.size()) return solveDistinct(points, options, progress);
  Solution solution = solveDistinct(distinct.points, options, progress);
  solution.order = expandTour(distinct, solution.order);
  solution.conflicts = findConflicts(points, solution.order, MOST_CONFLICTS_COUNTED).size();
  return solution;
}

} // namespace brenvik
