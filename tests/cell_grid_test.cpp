// The cell grid against plain loops: every item in each cell it covers, in item order; the items of a
// block of cells; and the outward search finding the true nearest item.

#include "math/cell_grid.hpp"
#include "math/random.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace brenvik {
namespace {

struct Box {
  double x0, y0, x1, y1;
};

constexpr double SIDE = 10; // of a cell
constexpr std::int64_t COLUMNS = 7, ROWS = 5;

std::int64_t cellOf(double v) {
  return static_cast<std::int64_t>(std::floor(v / SIDE));
}

CellRange rangeOf(const Box& b) {
  return {cellOf(b.x0), cellOf(b.y0), cellOf(b.x1), cellOf(b.y1)};
}

// Boxes and points, some reaching past the grid's edges.
std::vector<Box> boxes(Random& random, std::size_t count, double most) {
  std::vector<Box> made;
  for (std::size_t k = 0; k < count; ++k) {
    const double x = nextUnit(random) * (COLUMNS * SIDE + 20) - 10,
                 y = nextUnit(random) * (ROWS * SIDE + 20) - 10;
    made.push_back({x, y, x + nextUnit(random) * most, y + nextUnit(random) * most});
  }
  return made;
}

TEST(CellGrid, EveryItemStandsInTheCellsItCovers) {
  Random random = seedRandom(3);
  const std::vector<Box> items = boxes(random, 300, 25);
  const CellGrid grid =
      sortIntoCells(COLUMNS, ROWS, items.size(), [&](std::size_t k) { return rangeOf(items[k]); });
  for (std::int64_t row = 0; row < ROWS; ++row) {
    for (std::int64_t column = 0; column < COLUMNS; ++column) {
      std::vector<std::uint32_t> expected;
      for (std::uint32_t k = 0; k < items.size(); ++k) {
        const CellRange r = rangeOf(items[k]);
        if (r.column0 <= column && column <= r.column1 && r.row0 <= row && row <= r.row1)
          expected.push_back(k);
      }
      const std::size_t cell = cellAt(grid, column, row);
      EXPECT_EQ(std::vector<std::uint32_t>(grid.members.begin() + grid.start[cell],
                                           grid.members.begin() + grid.start[cell + 1]),
                expected)
          << column << ", " << row;
    }
  }
  std::vector<std::uint32_t> block;
  visitMembers(grid, {2, -3, 4, 1}, [&](std::uint32_t k) { block.push_back(k); });
  std::vector<std::uint32_t> expected;
  for (std::int64_t row = 0; row <= 1; ++row)
    for (std::int64_t column = 2; column <= 4; ++column) {
      const std::size_t cell = cellAt(grid, column, row);
      expected.insert(expected.end(), grid.members.begin() + grid.start[cell],
                      grid.members.begin() + grid.start[cell + 1]);
    }
  EXPECT_EQ(block, expected);
}

TEST(CellGrid, TheOutwardSearchFindsTheNearestItem) {
  Random random = seedRandom(5);
  for (std::size_t count : {1u, 2u, 40u, 400u}) {
    const std::vector<Box> points = boxes(random, count, 0);
    auto clamped = [](double v, std::int64_t cells) {
      return std::clamp<std::int64_t>(cellOf(v), 0, cells - 1);
    };
    const CellGrid grid = sortIntoCells(COLUMNS, ROWS, points.size(), [&](std::size_t k) {
      const std::int64_t column = clamped(points[k].x0, COLUMNS), row = clamped(points[k].y0, ROWS);
      return CellRange{column, row, column, row};
    });
    for (int query = 0; query < 200; ++query) {
      const double x = nextUnit(random) * 90 - 10, y = nextUnit(random) * 70 - 10;
      auto distance = [&](std::uint32_t k) { return std::hypot(points[k].x0 - x, points[k].y0 - y); };
      double best = std::numeric_limits<double>::infinity();
      searchOutwards(
          grid, clamped(x, COLUMNS), clamped(y, ROWS),
          [&](std::size_t cell) {
            for (std::uint32_t m = grid.start[cell]; m < grid.start[cell + 1]; ++m)
              best = std::min(best, distance(grid.members[m]));
          },
          [&](std::int64_t ring) { return best <= static_cast<double>(ring) * SIDE; });
      double truth = std::numeric_limits<double>::infinity();
      for (std::uint32_t k = 0; k < points.size(); ++k) truth = std::min(truth, distance(k));
      EXPECT_EQ(best, truth) << count << " items, query " << x << ", " << y;
    }
  }
}

} // namespace
} // namespace brenvik
