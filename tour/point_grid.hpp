#pragma once
// A uniform grid of buckets over the points' bounding box, a few points to a cell, for searches that
// look at the cells around a place ring by ring.

#include "tour/geometry.hpp"

#include <cstdint>
#include <vector>

namespace brenvik {

struct PointGrid {
  double minX = 0;
  double minY = 0;
  double cellSize = 1;
  std::int32_t columns = 1;
  std::int32_t rows = 1;
  std::vector<std::int32_t> cellStart; // columns * rows + 1 offsets into `items`
  std::vector<std::int32_t> items;     // point indices grouped by cell
};

struct Cell {
  std::int32_t column;
  std::int32_t row;
};

PointGrid buildPointGrid(const std::vector<Point>& points, double pointsPerCell);

// The cell that holds `p`, clamped to the grid.
Cell cellOf(const PointGrid& grid, Point p);

inline std::int32_t cellIndex(const PointGrid& grid, std::int32_t column, std::int32_t row) {
  return row * grid.columns + column;
}

} // namespace brenvik
