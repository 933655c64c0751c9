#include "tour/point_grid.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace brenvik {

namespace {

std::int32_t clampedSlot(double offset, double cellSize, std::int32_t count) {
  double slot = std::floor(offset / cellSize);
  if (!(slot >= 0)) return 0;
  if (slot >= static_cast<double>(count)) return count - 1;
  return static_cast<std::int32_t>(slot);
}

} // namespace

PointGrid buildPointGrid(const std::vector<Point>& points, double pointsPerCell) {
  PointGrid grid;
  if (points.empty()) {
    grid.cellStart.assign(2, 0);
    return grid;
  }
  double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (const Point& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  double width = maxX - minX, height = maxY - minY;
  double cells = std::max(1.0, static_cast<double>(points.size()) / pointsPerCell);
  double cellSize =
      width > 0 && height > 0 ? std::sqrt(width * height / cells) : std::max(width, height) / cells;
  // Flat or very narrow sets would otherwise get far more cells than points along their long side.
  cellSize = std::max(cellSize, std::max(width, height) / cells);
  if (!(cellSize > 0)) cellSize = 1;
  grid.minX = minX;
  grid.minY = minY;
  grid.cellSize = cellSize;
  grid.columns = static_cast<std::int32_t>(width / cellSize) + 1;
  grid.rows = static_cast<std::int32_t>(height / cellSize) + 1;

  auto cellCount = static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows);
  grid.cellStart.assign(cellCount + 1, 0);
  std::vector<std::int32_t> cellOfPoint(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    Cell c = cellOf(grid, points[i]);
    cellOfPoint[i] = cellIndex(grid, c.column, c.row);
    ++grid.cellStart[static_cast<std::size_t>(cellOfPoint[i]) + 1];
  }
  for (std::size_t c = 0; c < cellCount; ++c) grid.cellStart[c + 1] += grid.cellStart[c];
  grid.items.resize(points.size());
  std::vector<std::int32_t> fill(grid.cellStart.begin(), grid.cellStart.end() - 1);
  for (std::size_t i = 0; i < points.size(); ++i)
    grid.items[static_cast<std::size_t>(fill[static_cast<std::size_t>(cellOfPoint[i])]++)] =
        static_cast<std::int32_t>(i);
  return grid;
}

Cell cellOf(const PointGrid& grid, Point p) {
  return Cell{clampedSlot(p.x - grid.minX, grid.cellSize, grid.columns),
              clampedSlot(p.y - grid.minY, grid.cellSize, grid.rows)};
}

} // namespace brenvik
