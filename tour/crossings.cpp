#include "tour/crossings.hpp"

#include "tour/orientation.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace brenvik {

namespace {

bool samePlace(Point a, Point b) {
  return a.x == b.x && a.y == b.y;
}

// Along a line through distinct a and b, the coordinate that changes.
double along(Point p, bool useX) {
  return useX ? p.x : p.y;
}

struct Box {
  double minX, minY, maxX, maxY;
};

Box boxOf(Point a, Point b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

struct EdgeGrid {
  double minX = 0, minY = 0, cellSize = 1;
  std::int32_t columns = 1, rows = 1;
};

std::int32_t slot(double offset, double cellSize, std::int32_t count) {
  double s = std::floor(offset / cellSize);
  if (!(s >= 0)) return 0;
  if (s >= static_cast<double>(count)) return count - 1;
  return static_cast<std::int32_t>(s);
}

struct CellRange {
  std::int32_t column0, row0, column1, row1;
};

CellRange cellsOf(const EdgeGrid& g, const Box& b) {
  return {slot(b.minX - g.minX, g.cellSize, g.columns), slot(b.minY - g.minY, g.cellSize, g.rows),
          slot(b.maxX - g.minX, g.cellSize, g.columns), slot(b.maxY - g.minY, g.cellSize, g.rows)};
}

std::size_t entriesOf(const EdgeGrid& g, const std::vector<Box>& boxes) {
  std::size_t entries = 0;
  for (const Box& b : boxes) {
    CellRange r = cellsOf(g, b);
    entries +=
        static_cast<std::size_t>(r.column1 - r.column0 + 1) * static_cast<std::size_t>(r.row1 - r.row0 + 1);
  }
  return entries;
}

EdgeGrid gridFor(const std::vector<Point>& points, const std::vector<Box>& boxes) {
  EdgeGrid g;
  double maxX = points[0].x, maxY = points[0].y;
  g.minX = maxX;
  g.minY = maxY;
  for (const Point& p : points) {
    g.minX = std::min(g.minX, p.x);
    g.minY = std::min(g.minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  double width = maxX - g.minX, height = maxY - g.minY;
  double cells = std::max(1.0, static_cast<double>(points.size()) / 2.0);
  g.cellSize = std::max(std::sqrt(width * height / cells), std::max(width, height) / cells);
  if (!(g.cellSize > 0)) g.cellSize = 1;
  // Long edges fill many cells; coarser cells keep the buckets within a few entries per edge.
  for (;;) {
    g.columns = static_cast<std::int32_t>(width / g.cellSize) + 1;
    g.rows = static_cast<std::int32_t>(height / g.cellSize) + 1;
    if (entriesOf(g, boxes) <= 8 * boxes.size() + 64) return g;
    g.cellSize *= 2;
  }
}

bool adjacent(std::int32_t e, std::int32_t f, std::int32_t n) {
  return f == e + 1 || e == f + 1 || (e == 0 && f == n - 1) || (f == 0 && e == n - 1);
}

} // namespace

bool segmentsConflict(Point a, Point b, Point c, Point d) {
  if (samePlace(a, b) || samePlace(c, d)) return false;
  int abc = orientation(a, b, c), abd = orientation(a, b, d);
  if (abc * abd > 0) return false;
  int cda = orientation(c, d, a), cdb = orientation(c, d, b);
  if (abc != 0 || abd != 0) return abc * abd < 0 && cda * cdb < 0;
  bool useX = a.x != b.x;
  double lowAB = std::min(along(a, useX), along(b, useX)), highAB = std::max(along(a, useX), along(b, useX));
  double lowCD = std::min(along(c, useX), along(d, useX)), highCD = std::max(along(c, useX), along(d, useX));
  return std::max(lowAB, lowCD) < std::min(highAB, highCD);
}

bool foldsBack(Point a, Point b, Point c) {
  if (samePlace(a, b) || samePlace(b, c) || orientation(a, b, c) != 0) return false;
  bool useX = a.x != b.x;
  double toA = along(a, useX) - along(b, useX), toC = along(c, useX) - along(b, useX);
  return (toA > 0 && toC > 0) || (toA < 0 && toC < 0);
}

std::vector<EdgePair> findConflicts(const std::vector<Point>& points, const std::vector<std::int32_t>& order,
                                    std::size_t limit) {
  std::vector<EdgePair> found;
  auto n = static_cast<std::int32_t>(order.size());
  if (n < 3 || limit == 0) return found;
  auto pointAt = [&](std::int32_t k) {
    return points[static_cast<std::size_t>(order[static_cast<std::size_t>(k == n ? 0 : k)])];
  };
  for (std::int32_t k = 0; k < n && found.size() < limit; ++k) {
    if (foldsBack(pointAt(k), pointAt(k + 1), pointAt(k + 2 > n ? 1 : k + 2)))
      found.push_back(EdgePair{k, k + 1 == n ? 0 : k + 1});
  }

  std::vector<Box> boxes(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < n; ++k) boxes[static_cast<std::size_t>(k)] = boxOf(pointAt(k), pointAt(k + 1));
  EdgeGrid grid = gridFor(points, boxes);
  auto cellCount = static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows);
  std::vector<std::uint32_t> start(cellCount + 1, 0);
  auto forEachCell = [&](const Box& b, auto&& visit) {
    CellRange r = cellsOf(grid, b);
    for (std::int32_t row = r.row0; row <= r.row1; ++row)
      for (std::int32_t column = r.column0; column <= r.column1; ++column)
        visit(static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns) +
              static_cast<std::size_t>(column));
  };
  // An edge between two dots in one place can conflict with nothing, and a pile of them in one cell
  // would make that cell quadratic.
  std::vector<bool> placed(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < n; ++k)
    placed[static_cast<std::size_t>(k)] = !samePlace(pointAt(k), pointAt(k + 1));
  for (std::int32_t k = 0; k < n; ++k) {
    if (placed[static_cast<std::size_t>(k)])
      forEachCell(boxes[static_cast<std::size_t>(k)], [&](std::size_t c) { ++start[c + 1]; });
  }
  for (std::size_t c = 0; c < cellCount; ++c) start[c + 1] += start[c];
  std::vector<std::int32_t> items(start[cellCount]);
  std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
  for (std::int32_t k = 0; k < n; ++k) {
    if (placed[static_cast<std::size_t>(k)])
      forEachCell(boxes[static_cast<std::size_t>(k)], [&](std::size_t c) { items[fill[c]++] = k; });
  }

  for (std::size_t c = 0; c < cellCount && found.size() < limit; ++c) {
    for (std::uint32_t i = start[c]; i < start[c + 1]; ++i) {
      std::int32_t e = items[i];
      const Box& be = boxes[static_cast<std::size_t>(e)];
      for (std::uint32_t j = i + 1; j < start[c + 1] && found.size() < limit; ++j) {
        std::int32_t f = items[j];
        if (adjacent(e, f, n)) continue;
        const Box& bf = boxes[static_cast<std::size_t>(f)];
        Box overlap{std::max(be.minX, bf.minX), std::max(be.minY, bf.minY), std::min(be.maxX, bf.maxX),
                    std::min(be.maxY, bf.maxY)};
        if (overlap.minX > overlap.maxX || overlap.minY > overlap.maxY) continue;
        // A pair shares several cells; only the cell of the overlap's low corner tests it.
        CellRange r = cellsOf(grid, overlap);
        if (static_cast<std::size_t>(r.row0) * static_cast<std::size_t>(grid.columns) +
                static_cast<std::size_t>(r.column0) !=
            c)
          continue;
        if (segmentsConflict(pointAt(e), pointAt(e + 1), pointAt(f), pointAt(f + 1)))
          found.push_back(EdgePair{std::min(e, f), std::max(e, f)});
      }
    }
  }
  return found;
}

} // namespace brenvik
