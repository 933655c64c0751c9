#include "plot/stroke_order.hpp"

#include "math/cell_grid.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace brenvik {

namespace {

// A point where a stroke may begin.
struct Entry {
  std::uint32_t stroke;
  std::uint32_t index;
};

// Every entry in a grid of square cells, each cell's live entries first; entries of strokes that have
// been drawn are dropped as searches meet them.
struct EntryCells {
  std::vector<Entry> entries; // in stroke and point order
  double x0 = 0;
  double y0 = 0;
  double side = 1;
  CellGrid grid; // of entry numbers
  std::vector<std::uint32_t> live;
};

std::int64_t cellIndex(double value, double origin, double side, std::int64_t count) {
  return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor((value - origin) / side)), 0,
                                  count - 1);
}

const PagePoint& pointOf(const std::vector<Stroke>& strokes, const Entry& e) {
  return strokes[e.stroke].points[e.index];
}

EntryCells buildCells(const std::vector<Stroke>& strokes) {
  EntryCells cells;
  for (std::size_t s = 0; s < strokes.size(); ++s) {
    const Stroke& stroke = strokes[s];
    const std::size_t n = stroke.points.size();
    for (std::size_t i = 0; i < n; ++i)
      if (stroke.closed || i == 0 || i == n - 1)
        cells.entries.push_back({static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(i)});
  }
  double x1 = -INFINITY;
  double y1 = -INFINITY;
  cells.x0 = INFINITY;
  cells.y0 = INFINITY;
  for (const Entry& e : cells.entries) {
    const PagePoint& p = pointOf(strokes, e);
    cells.x0 = std::min(cells.x0, p.x);
    cells.y0 = std::min(cells.y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  const double width = x1 - cells.x0;
  const double height = y1 - cells.y0;
  // About four entries to a cell, and never more than a few million cells.
  double side = std::sqrt(width * height * 4 / static_cast<double>(cells.entries.size()));
  side = std::max({side, width / 2048, height / 2048});
  if (!(side > 0)) side = 1;
  cells.side = side;
  const auto columns = static_cast<std::int64_t>(width / side) + 1;
  const auto rows = static_cast<std::int64_t>(height / side) + 1;
  cells.grid = sortIntoCells(columns, rows, cells.entries.size(), [&](std::size_t i) {
    const PagePoint& p = pointOf(strokes, cells.entries[i]);
    const std::int64_t column = cellIndex(p.x, cells.x0, side, columns);
    const std::int64_t row = cellIndex(p.y, cells.y0, side, rows);
    return CellRange{column, row, column, row};
  });
  cells.live.resize(cells.grid.start.size() - 1);
  for (std::size_t c = 0; c < cells.live.size(); ++c)
    cells.live[c] = cells.grid.start[c + 1] - cells.grid.start[c];
  return cells;
}

double squaredDistance(const PagePoint& a, const PagePoint& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The nearest entry of a stroke not drawn yet, searched in rings of cells around `from`; among equally
// near ones the first in stroke and point order.
Entry nearestEntry(EntryCells& cells, const std::vector<Stroke>& strokes, const std::vector<bool>& drawn,
                   const PagePoint& from) {
  CellGrid& grid = cells.grid;
  std::uint32_t best = 0;
  double bestDistance = std::numeric_limits<double>::infinity();
  auto visit = [&](std::size_t cell) {
    const std::uint32_t base = grid.start[cell];
    for (std::uint32_t k = 0; k < cells.live[cell];) {
      const std::uint32_t e = grid.members[base + k];
      if (drawn[cells.entries[e].stroke]) {
        grid.members[base + k] = grid.members[base + --cells.live[cell]];
        continue;
      }
      const double d = squaredDistance(pointOf(strokes, cells.entries[e]), from);
      if (d < bestDistance || (d == bestDistance && e < best)) {
        bestDistance = d;
        best = e;
      }
      ++k;
    }
  };
  // An entry beyond ring k lies more than k whole cells from `from`'s cell, and `from` lies in that
  // cell or, clamped, farther out.
  auto enough = [&](std::int64_t ring) {
    const double reach = static_cast<double>(ring) * cells.side;
    return bestDistance <= reach * reach;
  };
  searchOutwards(grid, cellIndex(from.x, cells.x0, cells.side, grid.columns),
                 cellIndex(from.y, cells.y0, cells.side, grid.rows), visit, enough);
  return cells.entries[best];
}

} // namespace

std::vector<Stroke> nearestFirst(std::vector<Stroke> strokes, PagePoint from) {
  std::erase_if(strokes, [](const Stroke& s) { return s.points.empty(); });
  std::vector<Stroke> ordered;
  if (strokes.empty()) return ordered;
  ordered.reserve(strokes.size());
  EntryCells cells = buildCells(strokes);
  std::vector<bool> drawn(strokes.size(), false);
  for (std::size_t k = 0; k < strokes.size(); ++k) {
    const Entry e = nearestEntry(cells, strokes, drawn, from);
    drawn[e.stroke] = true;
    Stroke& stroke = strokes[e.stroke];
    if (stroke.closed) {
      std::rotate(stroke.points.begin(), stroke.points.begin() + static_cast<std::ptrdiff_t>(e.index),
                  stroke.points.end());
    } else if (e.index != 0) {
      std::reverse(stroke.points.begin(), stroke.points.end());
    }
    from = strokeEnd(stroke);
    ordered.push_back(std::move(stroke));
  }
  return ordered;
}

} // namespace brenvik
