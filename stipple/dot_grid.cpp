#include "stipple/dot_grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace brenvik {

DotGrid bucketDots(const std::vector<Position>& dots, double width, double height) {
  DotGrid grid;
  const double area = std::max(width * height, 1.0);
  grid.cellSize = std::sqrt(area / static_cast<double>(std::max<std::size_t>(dots.size(), 1)));
  grid.columns = std::max(1, static_cast<std::int32_t>(std::ceil(width / grid.cellSize)));
  grid.rows = std::max(1, static_cast<std::int32_t>(std::ceil(height / grid.cellSize)));
  const std::size_t cells = static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows);
  std::vector<std::uint32_t> cellOf(dots.size());
  grid.start.assign(cells + 1, 0);
  for (std::size_t k = 0; k < dots.size(); ++k) {
    cellOf[k] =
        static_cast<std::uint32_t>(gridRow(grid, dots[k].y) * grid.columns + gridColumn(grid, dots[k].x));
    ++grid.start[cellOf[k] + 1];
  }
  std::partial_sum(grid.start.begin(), grid.start.end(), grid.start.begin());
  std::vector<std::uint32_t> fill(grid.start.begin(), grid.start.end() - 1);
  grid.members.resize(dots.size());
  for (std::size_t k = 0; k < dots.size(); ++k)
    grid.members[fill[cellOf[k]]++] = static_cast<std::uint32_t>(k);
  return grid;
}

// Rings of cells outwards; a dot beyond ring k is more than k cells away, so the search stops once the
// best distance found is no more than that.
Nearest nearestDot(const DotGrid& grid, const std::vector<Position>& dots, double x, double y,
                   std::uint32_t skip) {
  const std::int32_t column = gridColumn(grid, x), row = gridRow(grid, y);
  Nearest best{std::numeric_limits<double>::infinity(), 0};
  auto consider = [&](std::uint32_t m) {
    if (m == skip) return;
    const double dx = dots[m].x - x, dy = dots[m].y - y;
    const double d = dx * dx + dy * dy;
    if (d < best.squaredDistance || (d == best.squaredDistance && m < best.dot)) best = {d, m};
  };
  const std::int32_t maxRing = std::max(grid.columns, grid.rows);
  for (std::int32_t ring = 0; ring <= maxRing; ++ring) {
    if (ring == 0) {
      visitCells(grid, column, row, column, row, consider);
    } else {
      visitCells(grid, column - ring, row - ring, column + ring, row - ring, consider);
      visitCells(grid, column - ring, row + ring, column + ring, row + ring, consider);
      for (std::int32_t j = row - ring + 1; j <= row + ring - 1; ++j) {
        visitCells(grid, column - ring, j, column - ring, j, consider);
        visitCells(grid, column + ring, j, column + ring, j, consider);
      }
    }
    // Anything in a farther ring is at least `ring` whole cells from the point's own cell.
    const double reach = ring * grid.cellSize;
    if (best.squaredDistance <= reach * reach) break;
  }
  return best;
}

} // namespace brenvik
