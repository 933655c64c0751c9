#pragma once
// The dots bucketed by square cells, for finding the dots near a point.

#include "dots/position_table.hpp"

#include <cstdint>
#include <vector>

namespace brenvik {

struct DotGrid {
  double cellSize = 1;
  std::int32_t columns = 1;
  std::int32_t rows = 1;
  std::vector<std::uint32_t> start; // per cell, into `members`; one more entry ends the last cell
  std::vector<std::uint32_t> members;
};

// Cells of about one dot each over [0, width) x [0, height); dots outside go to the nearest cell.
DotGrid bucketDots(const std::vector<Position>& dots, double width, double height);

inline std::int32_t gridColumn(const DotGrid& grid, double x) {
  const double cell = x / grid.cellSize;
  return cell < 0 ? 0 : cell >= grid.columns ? grid.columns - 1 : static_cast<std::int32_t>(cell);
}
inline std::int32_t gridRow(const DotGrid& grid, double y) {
  const double cell = y / grid.cellSize;
  return cell < 0 ? 0 : cell >= grid.rows ? grid.rows - 1 : static_cast<std::int32_t>(cell);
}

// Calls visit(dot index) for every dot in the cells [column0, column1] x [row0, row1] (clipped).
template <typename Visit>
void visitCells(const DotGrid& grid, std::int32_t column0, std::int32_t row0, std::int32_t column1,
                std::int32_t row1, Visit visit) {
  if (column0 < 0) column0 = 0;
  if (row0 < 0) row0 = 0;
  if (column1 >= grid.columns) column1 = grid.columns - 1;
  if (row1 >= grid.rows) row1 = grid.rows - 1;
  if (column0 > column1 || row0 > row1) return;
  for (std::int32_t j = row0; j <= row1; ++j) {
    const auto first = static_cast<std::size_t>(j) * static_cast<std::size_t>(grid.columns);
    for (std::uint32_t m = grid.start[first + static_cast<std::size_t>(column0)];
         m < grid.start[first + static_cast<std::size_t>(column1) + 1]; ++m)
      visit(grid.members[m]);
  }
}

// The squared distance from (x, y) to the nearest dot other than `skip` (pass a count to skip none),
// and that dot; ties go to the lower index. Infinite when there is no such dot.
struct Nearest {
  double squaredDistance;
  std::uint32_t dot;
};
Nearest nearestDot(const DotGrid& grid, const std::vector<Position>& dots, double x, double y,
                   std::uint32_t skip);

} // namespace brenvik
