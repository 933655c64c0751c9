#include "math/random.hpp"
#include "tour/array_tour.hpp"
#include "tour/greedy.hpp"
#include "tour/local_search.hpp"
#include "tour/neighbours.hpp"
#include "tour/parallel_search.hpp"
#include "tour/perturbation.hpp"
#include "tour_expectations.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <utility>

namespace brenvik {
namespace {

std::vector<Point> randomPoints(std::size_t n, std::uint64_t seed) {
  Random random = seedRandom(seed);
  std::vector<Point> points(n);
  for (Point& p : points) p = {nextUnit(random) * 1000, nextUnit(random) * 1000};
  return points;
}

std::vector<std::int32_t> shuffled(std::size_t n, std::uint64_t seed) {
  std::vector<std::int32_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  Random random = seedRandom(seed);
  for (std::size_t k = n; k > 1; --k)
    std::swap(order[k - 1], order[randomBelow(random, static_cast<std::uint32_t>(k))]);
  return order;
}

using Edges = std::set<std::pair<std::int32_t, std::int32_t>>;

Edges edgesOf(const std::vector<std::int32_t>& order) {
  Edges edges;
  for (std::size_t k = 0; k < order.size(); ++k) {
    std::int32_t a = order[k], b = order[(k + 1) % order.size()];
    edges.insert({std::min(a, b), std::max(a, b)});
  }
  return edges;
}

bool adjacent(const ArrayTour& tour, std::int32_t a, std::int32_t b) {
  return successor(tour, a) == b || predecessor(tour, a) == b;
}

// Random exchanges against a plain list of edges, then every reversal undone in reverse order.
TEST(ArrayTour, ExchangesMatchAPlainCycleAndUndo) {
  for (std::size_t n : {5u, 6u, 17u, 64u}) {
    std::vector<std::int32_t> start = shuffled(n, n);
    ArrayTour tour = makeArrayTour(start);
    Random random = seedRandom(n + 100);
    std::vector<Reversal> log;
    for (int step = 0; step < 300; ++step) {
      auto a = static_cast<std::int32_t>(randomBelow(random, static_cast<std::uint32_t>(n)));
      auto c = static_cast<std::int32_t>(randomBelow(random, static_cast<std::uint32_t>(n)));
      bool forward = randomBelow(random, 2) == 0;
      std::int32_t b = forward ? successor(tour, a) : predecessor(tour, a);
      std::int32_t d = forward ? successor(tour, c) : predecessor(tour, c);
      if (a == c || b == c || a == d) continue;
      Edges expected = edgesOf(tour.order);
      expected.erase({std::min(a, b), std::max(a, b)});
      expected.erase({std::min(c, d), std::max(c, d)});
      expected.insert({std::min(a, c), std::max(a, c)});
      expected.insert({std::min(b, d), std::max(b, d)});
      log.push_back(exchangeEdges(tour, a, b, c, d));
      ASSERT_EQ(edgesOf(tour.order), expected) << "n " << n << " step " << step;
      for (std::size_t k = 0; k < n; ++k)
        ASSERT_EQ(tour.position[static_cast<std::size_t>(tour.order[k])], static_cast<std::int32_t>(k));
    }
    for (auto r = log.rbegin(); r != log.rend(); ++r) reversePositions(tour, *r);
    EXPECT_EQ(tour.order, start) << "n " << n;
  }
}

struct Searched {
  double before;
  double after;
  double reported;
};

Searched searchFrom(const std::vector<Point>& points, ArrayTour& tour, std::int32_t fixedA = -1,
                    std::int32_t fixedB = -1) {
  NeighbourLists lists = buildNeighbours(points, NeighbourCounts{8, 2});
  LocalSearch search;
  startLocalSearch(search, points, lists, tour);
  search.fixedA = fixedA;
  search.fixedB = fixedB;
  for (std::int32_t v : tour.order) queuePoint(search, v);
  Searched result{tourLength(points, Metric::euclidean, tour.order), 0, 0};
  result.reported = improveTour(search);
  result.after = tourLength(points, Metric::euclidean, tour.order);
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
    ArrayTour tour = makeArrayTour(order);
    searchFrom(points, tour);
    EXPECT_NEAR(tourLength(points, Metric::euclidean, tour.order), shortest, 1e-9) << i << "-" << j;
  }
}

TEST(LocalSearch, NeverLengthensAndReportsTheChange) {
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    std::vector<Point> points = randomPoints(300, seed);
    ArrayTour tour = makeArrayTour(shuffled(points.size(), seed));
    Searched s = searchFrom(points, tour);
    ASSERT_TRUE(isPermutation(tour.order, points.size()));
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
  ArrayTour tour = makeArrayTour(shuffled(points.size(), 9));
  std::int32_t a = tour.order[0], b = tour.order[1];
  searchFrom(points, tour, a, b);
  ASSERT_TRUE(adjacent(tour, a, b));

  NeighbourLists lists = buildNeighbours(points, NeighbourCounts{8, 2});
  LocalSearch search;
  startLocalSearch(search, points, lists, tour);
  search.fixedA = a;
  search.fixedB = b;
  Random random = seedRandom(4);
  double before = tourLength(points, Metric::euclidean, tour.order);
  double change = iterateLocalSearch(search, random, [](std::int64_t kicks, double) { return kicks < 500; });
  double after = tourLength(points, Metric::euclidean, tour.order);
  ASSERT_TRUE(isPermutation(tour.order, points.size()));
  EXPECT_TRUE(adjacent(tour, a, b));
  EXPECT_LT(change, 0);
  EXPECT_NEAR(after - before, change, 1e-6 * before);
}

TEST(ParallelSearch, PathsJoinIntoAShorterTourTheSameEveryRun) {
  std::vector<Point> points = randomPoints(1000, 5);
  NeighbourLists lists = buildNeighbours(points, NeighbourCounts{8, 2});
  ArrayTour start = makeArrayTour(greedyTour(points, lists));
  searchFrom(points, start);
  double before = tourLength(points, Metric::euclidean, start.order);
  auto run = [&](std::uint64_t seed) {
    ArrayTour tour = start;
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
    EXPECT_TRUE(isPermutation(tour.order, points.size()));
    EXPECT_LT(change, 0);
    EXPECT_NEAR(tourLength(points, Metric::euclidean, tour.order) - before, change, 1e-6 * before);
    return tour.order;
  };
  std::vector<std::int32_t> first = run(3);
  EXPECT_EQ(run(3), first);
  EXPECT_NE(run(4), first);
}

} // namespace
} // namespace brenvik
