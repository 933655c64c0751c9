#include "math/random.hpp"
#include "tour/greedy.hpp"
#include "tour/iterated_search.hpp"
#include "tour/local_search.hpp"
#include "tour/neighbours.hpp"
#include "tour/parallel_search.hpp"
#include "tour_expectations.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <utility>

namespace brenvik::tour {
namespace {

std::vector<Point> randomPoints(std::size_t n, std::uint64_t seed) {
  Random random = seedRandom(seed);
  std::vector<Point> points(n);
  for (Point& p : points) p = {nextUnit(random) * 1000, nextUnit(random) * 1000};
  return points;
}

bool adjacent(const TwoLevelList& tour, std::int32_t a, std::int32_t b) {
  return successor(tour, a) == b || predecessor(tour, a) == b;
}

struct Searched {
  double before;
  double after;
  double reported;
};

Searched searchFrom(const std::vector<Point>& points, TwoLevelList& tour, std::int32_t fixedA = -1,
                    std::int32_t fixedB = -1) {
  NeighbourLists lists = buildNeighbours(points, NeighbourCounts{8, 2});
  LocalSearch search;
  startLocalSearch(search, points, lists, tour);
  search.fixedA = fixedA;
  search.fixedB = fixedB;
  for (std::int32_t v = 0; v < tourSize(tour); ++v) queuePoint(search, v);
  Searched result{tourLength(points, Metric::euclidean, listOrder(tour)), 0, 0};
  result.reported = improveTour(search);
  result.after = tourLength(points, Metric::euclidean, listOrder(tour));
  return result;
}

TEST(LocalSearch, UndoesOneCrossingOnACircle) {
  // Points around a circle: the circle's order is the shortest tour, and swapping two points of it
  // makes crossings that a single exchange or segment move takes out.
  std::vector<Point> points;
  for (int k = 0; k < 40; ++k)
    points.push_back({100 * std::cos(k * 2 * M_PI / 40), 100 * std::sin(k * 2 * M_PI / 40)});
  std::vector<std::int32_t> circle(points.size());
  std::iota(circle.begin(), circle.end(), 0);
  double shortest = tourLength(points, Metric::euclidean, circle);
  for (auto [i, j] : {std::pair{3, 4}, std::pair{10, 20}, std::pair{0, 39}}) {
    std::vector<std::int32_t> order = circle;
    std::reverse(order.begin() + i, order.begin() + j + 1);
    TwoLevelList tour = makeTwoLevelList(order);
    searchFrom(points, tour);
    EXPECT_NEAR(tourLength(points, Metric::euclidean, listOrder(tour)), shortest, 1e-9) << i << "-" << j;
  }
}

TEST(LocalSearch, NeverLengthensAndReportsTheChange) {
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    std::vector<Point> points = randomPoints(300, seed);
    TwoLevelList tour = makeTwoLevelList(shuffled(points.size(), seed));
    Searched s = searchFrom(points, tour);
    ASSERT_TRUE(isPermutation(listOrder(tour), points.size()));
    EXPECT_LT(s.after, s.before * 0.25) << "seed " << seed;
    EXPECT_NEAR(s.after - s.before, s.reported, 1e-6 * s.before) << "seed " << seed;
    // A second pass, with every point looked at again, may find more but never lengthens.
    Searched again = searchFrom(points, tour);
    EXPECT_LE(again.after, again.before) << "seed " << seed;
    EXPECT_NEAR(again.after - again.before, again.reported, 1e-6 * s.before) << "seed " << seed;
  }
}

TEST(LocalSearch, KeepsTheHeldEdgeThroughSearchAndKicks) {
  std::vector<Point> points = randomPoints(400, 9);
  std::vector<std::int32_t> start = shuffled(points.size(), 9);
  TwoLevelList tour = makeTwoLevelList(start);
  std::int32_t a = start[0], b = start[1];
  searchFrom(points, tour, a, b);
  ASSERT_TRUE(adjacent(tour, a, b));

  NeighbourLists lists = buildNeighbours(points, NeighbourCounts{8, 2});
  LocalSearch search;
  startLocalSearch(search, points, lists, tour);
  search.fixedA = a;
  search.fixedB = b;
  Random random = seedRandom(4);
  double before = tourLength(points, Metric::euclidean, listOrder(tour));
  KickRecord record;
  double change =
      iterateLocalSearch(search, random, record, [](std::int64_t kicks, double) { return kicks < 500; });
  double after = tourLength(points, Metric::euclidean, listOrder(tour));
  ASSERT_TRUE(isPermutation(listOrder(tour), points.size()));
  EXPECT_TRUE(adjacent(tour, a, b));
  EXPECT_LT(change, 0);
  EXPECT_NEAR(after - before, change, 1e-6 * before);
}

TEST(IteratedSearch, AKickQueuesItsEndsAndTheTenPointsOnEachSideOfThem) {
  std::vector<Point> points = randomPoints(200, 6);
  std::vector<std::int32_t> start(points.size());
  std::iota(start.begin(), start.end(), 0);
  TwoLevelList tour = makeTwoLevelList(start);
  NeighbourLists lists = buildNeighbours(points, NeighbourCounts{8, 2});
  LocalSearch search;
  startLocalSearch(search, points, lists, tour);
  double before = tourLength(points, Metric::euclidean, start);
  double change = doubleBridge(search, {10, 120, 40, 70});
  std::vector<std::int32_t> order = listOrder(tour);
  EXPECT_NEAR(tourLength(points, Metric::euclidean, order) - before, change, 1e-9 * before);

  std::vector<std::int32_t> position(points.size());
  for (std::size_t k = 0; k < order.size(); ++k)
    position[static_cast<std::size_t>(order[k])] = std::int32_t(k);
  auto n = static_cast<std::int32_t>(order.size());
  std::set<std::int32_t> expected;
  for (std::int32_t end : {10, 11, 40, 41, 70, 71, 120, 121}) {
    for (std::int32_t step = -10; step <= 10; ++step)
      expected.insert(
          order[static_cast<std::size_t>((position[static_cast<std::size_t>(end)] + step + n) % n)]);
  }
  std::vector<std::int32_t> queued;
  for (std::size_t k = 0; k < search.count; ++k)
    queued.push_back(search.queue[(search.head + k) % search.queue.size()]);
  std::sort(queued.begin(), queued.end());
  EXPECT_EQ(queued, std::vector<std::int32_t>(expected.begin(), expected.end()));
}

TEST(ParallelSearch, PathsJoinIntoAShorterTourTheSameEveryRun) {
  std::vector<Point> points = randomPoints(1000, 5);
  NeighbourLists lists = buildNeighbours(points, NeighbourCounts{8, 2});
  TwoLevelList searched = makeTwoLevelList(greedyTour(points, lists));
  searchFrom(points, searched);
  std::vector<std::int32_t> start = listOrder(searched);
  double before = tourLength(points, Metric::euclidean, start);
  auto run = [&](std::uint64_t seed) {
    std::vector<std::int32_t> tour = start;
    SplitSearchPlan plan;
    plan.threads = 2;
    plan.seed = seed;
    plan.kicks = 200;
    plan.kicksPerRound = 25;
    std::int64_t rounds = 0;
    double change = improveInParts(points, lists, tour, plan, [&](const SearchState& state) {
      rounds = state.rounds;
      return true;
    });
    EXPECT_GT(rounds, 1) << "the cuts never moved";
    EXPECT_TRUE(isPermutation(tour, points.size()));
    EXPECT_LT(change, 0);
    EXPECT_NEAR(tourLength(points, Metric::euclidean, tour) - before, change, 1e-6 * before);
    return tour;
  };
  std::vector<std::int32_t> first = run(3);
  EXPECT_EQ(run(3), first);
  EXPECT_NE(run(4), first);
}

} // namespace
} // namespace brenvik::tour
