#include "math/random.hpp"
#include "tour/neighbours.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace brenvik::tour {
namespace {

bool lists(const NeighbourLists& l, std::int32_t from, std::int32_t to) {
  auto near = neighboursOf(l, from);
  return std::find(near.begin(), near.end(), to) != near.end();
}

TEST(Neighbours, ReachAcrossAnEmptySide) {
  // Point 0 has a crowd to its left and one point farther off to its right: plain nearest lists give
  // it only the crowd, the quadrant entries also the point across the gap.
  std::vector<Point> points{{0, 0}, {8, 0}};
  for (int k = 0; k < 40; ++k) points.push_back({-1.0 - k % 8, -4.0 + k / 8});
  EXPECT_FALSE(lists(buildNeighbours(points, {8, 0}), 0, 1));
  EXPECT_TRUE(lists(buildNeighbours(points, {8, 2}), 0, 1));
}

TEST(Neighbours, NearestFirstAndNeverSelf) {
  Random random = seedRandom(3);
  std::vector<Point> points(500);
  for (Point& p : points) p = {double(randomBelow(random, 1000)), double(randomBelow(random, 1000))};
  NeighbourLists l = buildNeighbours(points, {6, 2});
  for (std::int32_t i = 0; i < 500; ++i) {
    auto near = neighboursOf(l, i);
    ASSERT_GE(near.size(), 6u);
    EXPECT_TRUE(std::find(near.begin(), near.end(), i) == near.end());
    // The first six are the six nearest of all points.
    std::vector<double> all;
    for (std::int32_t j = 0; j < 500; ++j) {
      if (j != i) all.push_back(distance(points[std::size_t(i)], points[std::size_t(j)]));
    }
    std::sort(all.begin(), all.end());
    for (std::size_t k = 0; k < 6; ++k)
      EXPECT_EQ(distance(points[std::size_t(i)], points[std::size_t(near[k])]), all[k]) << i << " " << k;
  }
}

TEST(Neighbours, TheSameOnAnyNumberOfThreads) {
  Random random = seedRandom(4);
  // Enough points for two threads to share them.
  std::vector<Point> points(9000);
  for (Point& p : points) p = {nextUnit(random) * 1000, nextUnit(random) * 1000};
  NeighbourLists alone = buildNeighbours(points, {4, 3});
  NeighbourLists shared = buildNeighbours(points, {4, 3}, 2);
  EXPECT_EQ(shared.start, alone.start);
  EXPECT_EQ(shared.ids, alone.ids);
}

} // namespace
} // namespace brenvik::tour
