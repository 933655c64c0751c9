#include "plot/stroke_order.hpp"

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
  double x0 = 0;
  double y0 = 0;
  double side = 1;
  std::int64_t columns = 1;
  std::int64_t rows = 1;
  std::vector<std::size_t> start;
  std::vector<std::size_t> live;
  std::vector<Entry> entries;
};

std::int64_t cellIndex(double value, double origin, double side, std::int64_t count) {
  return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor((value - origin) / side)), 0,
                                  count - 1);
}

template <typename Visit> void forEntries(const std::vector<Stroke>& strokes, Visit visit) {
  for (std::size_t s = 0; s < strokes.size(); ++s) {
    const Stroke& stroke = strokes[s];
    if (stroke.closed) {
      for (std::size_t i = 0; i < stroke.points.size(); ++i) visit(s, i);
    } else {
      visit(s, 0);
      if (stroke.points.size() > 1) visit(s, stroke.points.size() - 1);
    }
  }
}

EntryCells buildCells(const std::vector<Stroke>& strokes) {
  EntryCells cells;
  double x1 = -INFINITY;
  double y1 = -INFINITY;
  cells.x0 = INFINITY;
  cells.y0 = INFINITY;
  std::size_t total = 0;
  forEntries(strokes, [&](std::size_t s, std::size_t i) {
    const PagePoint& p = strokes[s].points[i];
    cells.x0 = std::min(cells.x0, p.x);
    cells.y0 = std::min(cells.y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
    ++total;
  });
  const double width = x1 - cells.x0;
  const double height = y1 - cells.y0;
  // About four entries to a cell, and never more than a few million cells.
  double side = std::sqrt(width * height * 4 / static_cast<double>(total));
  side = std::max({side, width / 2048, height / 2048});
  if (!(side > 0)) side = 1;
  cells.side = side;
  cells.columns = static_cast<std::int64_t>(width / side) + 1;
  cells.rows = static_cast<std::int64_t>(height / side) + 1;
  const auto count = static_cast<std::size_t>(cells.columns * cells.rows);
  auto cellOf = [&](const PagePoint& p) {
    return static_cast<std::size_t>(cellIndex(p.y, cells.y0, side, cells.rows) * cells.columns +
                                    cellIndex(p.x, cells.x0, side, cells.columns));
  };
  cells.start.assign(count + 1, 0);
  forEntries(strokes, [&](std::size_t s, std::size_t i) { ++cells.start[cellOf(strokes[s].points[i]) + 1]; });
  for (std::size_t c = 0; c < count; ++c) cells.start[c + 1] += cells.start[c];
  cells.entries.resize(total);
  std::vector<std::size_t> fill(cells.start.begin(), cells.start.end() - 1);
  forEntries(strokes, [&](std::size_t s, std::size_t i) {
    cells.entries[fill[cellOf(strokes[s].points[i])]++] = {static_cast<std::uint32_t>(s),
                                                           static_cast<std::uint32_t>(i)};
  });
  cells.live.resize(count);
  for (std::size_t c = 0; c < count; ++c) cells.live[c] = cells.start[c + 1] - cells.start[c];
  return cells;
}

double squaredDistance(const PagePoint& a, const PagePoint& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The nearest entry of a stroke not drawn yet, searched in growing squares of cells around `from`;
// among equally near ones the first in stroke and point order.
Entry nearestEntry(EntryCells& cells, const std::vector<Stroke>& strokes, const std::vector<bool>& drawn,
                   const PagePoint& from) {
  const std::int64_t cx = cellIndex(from.x, cells.x0, cells.side, cells.columns);
  const std::int64_t cy = cellIndex(from.y, cells.y0, cells.side, cells.rows);
  Entry best{0, 0};
  double bestDistance = std::numeric_limits<double>::infinity();
  const std::int64_t most = std::max(cells.columns, cells.rows);
  for (std::int64_t shell = 0; shell <= most; ++shell) {
    for (std::int64_t y = cy - shell; y <= cy + shell; ++y) {
      if (y < 0 || y >= cells.rows) continue;
      const bool edgeRow = y == cy - shell || y == cy + shell;
      for (std::int64_t x = cx - shell; x <= cx + shell;
           x += edgeRow ? 1 : 2 * std::max<std::int64_t>(shell, 1)) {
        if (x < 0 || x >= cells.columns) continue;
        const auto c = static_cast<std::size_t>(y * cells.columns + x);
        const std::size_t base = cells.start[c];
        for (std::size_t k = 0; k < cells.live[c];) {
          const Entry e = cells.entries[base + k];
          if (drawn[e.stroke]) {
            cells.entries[base + k] = cells.entries[base + --cells.live[c]];
            continue;
          }
          const double d = squaredDistance(strokes[e.stroke].points[e.index], from);
          if (d < bestDistance || (d == bestDistance && (e.stroke < best.stroke || (e.stroke == best.stroke &&
                                                                                    e.index < best.index)))) {
            bestDistance = d;
            best = e;
          }
          ++k;
        }
      }
    }
    // Every cell beyond this shell lies farther than `shell` cells away from `from`'s cell, and
    // `from` may lie anywhere in its cell; clamped points outside the grid are nearer the edge cells.
    const double reach = static_cast<double>(shell) * cells.side;
    if (bestDistance <= reach * reach) break;
  }
  return best;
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
