#include "plot/ribbon_pen.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace brenvik {

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// The smallest box around every vertex of `rings`: its low corner, and its width and height in grid
// units counting both ends.
struct GridBox {
  cInt x0 = std::numeric_limits<cInt>::max();
  cInt y0 = std::numeric_limits<cInt>::max();
  double width = 0;
  double height = 0;
};

GridBox boxAround(const Paths& rings) {
  GridBox box;
  cInt x1 = std::numeric_limits<cInt>::min();
  cInt y1 = std::numeric_limits<cInt>::min();
  for (const Path& ring : rings)
    for (const IntPoint& p : ring) {
      box.x0 = std::min(box.x0, p.X);
      box.y0 = std::min(box.y0, p.Y);
      x1 = std::max(x1, p.X);
      y1 = std::max(y1, p.Y);
    }
  box.width = static_cast<double>(x1 - box.x0) + 1;
  box.height = static_cast<double>(y1 - box.y0) + 1;
  return box;
}

// The outline's edges in a grid of square cells, to tell how near a point comes to the outline.
struct EdgeCells {
  cInt x0 = 0;
  cInt y0 = 0;
  cInt side = 1;
  std::int64_t columns = 1;
  std::int64_t rows = 1;
  std::vector<std::size_t> start;
  std::vector<std::pair<IntPoint, IntPoint>> edges;
};

EdgeCells buildEdgeCells(const Paths& outline, double reach) {
  EdgeCells cells;
  const GridBox box = boxAround(outline);
  cells.x0 = box.x0;
  cells.y0 = box.y0;
  const double width = box.width;
  const double height = box.height;
  const double side = std::max({reach, std::ceil(width / 2048), std::ceil(height / 2048), 1.0});
  cells.side = static_cast<cInt>(std::ceil(side));
  cells.columns = static_cast<std::int64_t>(std::ceil(width / static_cast<double>(cells.side)));
  cells.rows = static_cast<std::int64_t>(std::ceil(height / static_cast<double>(cells.side)));
  const auto count = static_cast<std::size_t>(cells.columns * cells.rows);
  auto forCells = [&](const IntPoint& a, const IntPoint& b, auto visit) {
    const std::int64_t c0 = (std::min(a.X, b.X) - cells.x0) / cells.side;
    const std::int64_t c1 = (std::max(a.X, b.X) - cells.x0) / cells.side;
    const std::int64_t r0 = (std::min(a.Y, b.Y) - cells.y0) / cells.side;
    const std::int64_t r1 = (std::max(a.Y, b.Y) - cells.y0) / cells.side;
    for (std::int64_t r = r0; r <= r1; ++r)
      for (std::int64_t c = c0; c <= c1; ++c) visit(static_cast<std::size_t>(r * cells.columns + c));
  };
  cells.start.assign(count + 1, 0);
  for (const Path& ring : outline)
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
      forCells(ring[j], ring[i], [&](std::size_t c) { ++cells.start[c + 1]; });
  for (std::size_t c = 0; c < count; ++c) cells.start[c + 1] += cells.start[c];
  cells.edges.resize(cells.start[count]);
  std::vector<std::size_t> fill(cells.start.begin(), cells.start.end() - 1);
  for (const Path& ring : outline)
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
      forCells(ring[j], ring[i], [&](std::size_t c) { cells.edges[fill[c]++] = {ring[j], ring[i]}; });
  return cells;
}

double squaredSegmentDistance(const IntPoint& p, const IntPoint& a, const IntPoint& b) {
  const double dx = static_cast<double>(b.X - a.X);
  const double dy = static_cast<double>(b.Y - a.Y);
  const double px = static_cast<double>(p.X - a.X);
  const double py = static_cast<double>(p.Y - a.Y);
  const double length = dx * dx + dy * dy;
  const double t = length > 0 ? std::clamp((px * dx + py * dy) / length, 0.0, 1.0) : 0.0;
  const double ex = px - t * dx;
  const double ey = py - t * dy;
  return ex * ex + ey * ey;
}

// True when some outline edge passes closer to `p` than `least` (which is at most the cell side).
bool nearOutline(const EdgeCells& cells, const IntPoint& p, double least) {
  const std::int64_t cx = (p.X - cells.x0) / cells.side;
  const std::int64_t cy = (p.Y - cells.y0) / cells.side;
  for (std::int64_t y = std::max<std::int64_t>(cy - 1, 0); y <= std::min(cy + 1, cells.rows - 1); ++y)
    for (std::int64_t x = std::max<std::int64_t>(cx - 1, 0); x <= std::min(cx + 1, cells.columns - 1); ++x) {
      const auto c = static_cast<std::size_t>(y * cells.columns + x);
      for (std::size_t e = cells.start[c]; e < cells.start[c + 1]; ++e)
        if (squaredSegmentDistance(p, cells.edges[e].first, cells.edges[e].second) < least * least)
          return true;
    }
  return false;
}

// The outline and its inward offsets, outermost first. Round joins on a polygonal outline leave runs
// of vertices closer than the tolerance; those are dropped. Where the ribbon is about as narrow as the
// pen, Clipper's offset can leave slivers that are no part of the true offset, and the pen would reach
// outside the ribbon there: a ring with a vertex nearer to the outline than half a pen (less the
// tolerance the offset is drawn with) is left out.
Paths penRings(const Paths& outline, double halfPen, double tolerance) {
  const EdgeCells edges = buildEdgeCells(outline, halfPen);
  const double least = halfPen - 2 * tolerance - 2;
  Paths rings;
  Paths current;
  ClipperLib::ClipperOffset offset(2.0, tolerance);
  offset.AddPaths(outline, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
  offset.Execute(current, -halfPen);
  while (!current.empty()) {
    for (const Path& ring : current) {
      Path clean;
      ClipperLib::CleanPolygon(ring, clean, tolerance);
      if (clean.size() < 3) continue;
      if (std::none_of(clean.begin(), clean.end(),
                       [&](const IntPoint& p) { return nearOutline(edges, p, least); }))
        rings.push_back(std::move(clean));
    }
    offset.Clear();
    offset.AddPaths(current, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    Paths next;
    offset.Execute(next, -2 * halfPen);
    current = std::move(next);
  }
  return rings;
}

struct Vertex {
  std::uint32_t ring;
  std::uint32_t index;
};

// Every ring vertex in a grid of square cells, each cell's live entries first; entries of rings that
// have been drawn are dropped as searches meet them.
struct VertexCells {
  cInt x0 = 0;
  cInt y0 = 0;
  cInt side = 1;
  std::int64_t columns = 1;
  std::int64_t rows = 1;
  std::vector<std::size_t> start;
  std::vector<std::size_t> live;
  std::vector<Vertex> entries;
};

std::int64_t cellIndex(const VertexCells& cells, cInt value, cInt origin, std::int64_t count) {
  return std::clamp<std::int64_t>((value - origin) / cells.side, 0, count - 1);
}

VertexCells buildCells(const Paths& rings) {
  VertexCells cells;
  const GridBox box = boxAround(rings);
  cells.x0 = box.x0;
  cells.y0 = box.y0;
  const double width = box.width;
  const double height = box.height;
  std::size_t total = 0;
  for (const Path& ring : rings) total += ring.size();
  // About four vertices to a cell, and never more than a few million cells.
  double side = std::sqrt(width * height * 4 / static_cast<double>(total));
  side = std::max({side, std::ceil(width / 2048), std::ceil(height / 2048), 1.0});
  cells.side = static_cast<cInt>(std::ceil(side));
  cells.columns = static_cast<std::int64_t>(std::ceil(width / static_cast<double>(cells.side)));
  cells.rows = static_cast<std::int64_t>(std::ceil(height / static_cast<double>(cells.side)));
  const auto count = static_cast<std::size_t>(cells.columns * cells.rows);
  cells.start.assign(count + 1, 0);
  auto cellOf = [&](const IntPoint& p) {
    return static_cast<std::size_t>(cellIndex(cells, p.Y, cells.y0, cells.rows) * cells.columns +
                                    cellIndex(cells, p.X, cells.x0, cells.columns));
  };
  for (const Path& ring : rings)
    for (const IntPoint& p : ring) ++cells.start[cellOf(p) + 1];
  for (std::size_t c = 0; c < count; ++c) cells.start[c + 1] += cells.start[c];
  cells.entries.resize(total);
  std::vector<std::size_t> fill(cells.start.begin(), cells.start.end() - 1);
  for (std::size_t r = 0; r < rings.size(); ++r)
    for (std::size_t i = 0; i < rings[r].size(); ++i)
      cells.entries[fill[cellOf(rings[r][i])]++] = {static_cast<std::uint32_t>(r),
                                                    static_cast<std::uint32_t>(i)};
  cells.live.resize(count);
  for (std::size_t c = 0; c < count; ++c) cells.live[c] = cells.start[c + 1] - cells.start[c];
  return cells;
}

double squaredDistance(const IntPoint& a, const IntPoint& b) {
  const auto dx = static_cast<double>(a.X - b.X);
  const auto dy = static_cast<double>(a.Y - b.Y);
  return dx * dx + dy * dy;
}

// The nearest vertex of a ring not drawn yet, searched in growing squares of cells around `from`.
Vertex nearestVertex(VertexCells& cells, const Paths& rings, const std::vector<bool>& drawn,
                     const IntPoint& from) {
  const std::int64_t cx = cellIndex(cells, from.X, cells.x0, cells.columns);
  const std::int64_t cy = cellIndex(cells, from.Y, cells.y0, cells.rows);
  Vertex best{0, 0};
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
          const Vertex v = cells.entries[base + k];
          if (drawn[v.ring]) {
            cells.entries[base + k] = cells.entries[base + --cells.live[c]];
            continue;
          }
          const double d = squaredDistance(rings[v.ring][v.index], from);
          if (d < bestDistance ||
              (d == bestDistance && (v.ring < best.ring || (v.ring == best.ring && v.index < best.index)))) {
            bestDistance = d;
            best = v;
          }
          ++k;
        }
      }
    }
    // Every cell beyond this shell lies at least `shell` cells away.
    const double reach = static_cast<double>(shell) * static_cast<double>(cells.side);
    if (bestDistance <= reach * reach) break;
  }
  return best;
}

} // namespace

PagePoint pagePoint(const Grid& grid, const PageLayout& layout, const IntPoint& p) {
  const double x = static_cast<double>(p.X) / grid.unitsPerDot + grid.originX;
  const double y = static_cast<double>(p.Y) / grid.unitsPerDot + grid.originY;
  return {x * layout.scale + layout.offsetX, y * layout.scale + layout.offsetY};
}

std::vector<Stroke> ribbonPenStrokes(const Paths& outline, const Grid& grid, const PageLayout& layout,
                                     double pen, double tolerance) {
  const double gridPerPage = grid.unitsPerDot / layout.scale;
  const Paths rings = penRings(outline, pen / 2 * gridPerPage, std::max(tolerance * grid.unitsPerDot, 1.0));
  std::vector<Stroke> strokes;
  if (rings.empty()) return strokes;
  VertexCells cells = buildCells(rings);
  std::vector<bool> drawn(rings.size(), false);
  // The pen starts at the page's top-left corner.
  IntPoint at(std::llround((-layout.offsetX / layout.scale - grid.originX) * grid.unitsPerDot),
              std::llround((-layout.offsetY / layout.scale - grid.originY) * grid.unitsPerDot));
  for (std::size_t k = 0; k < rings.size(); ++k) {
    const Vertex v = nearestVertex(cells, rings, drawn, at);
    drawn[v.ring] = true;
    const Path& ring = rings[v.ring];
    Stroke stroke;
    stroke.closed = true;
    stroke.points.reserve(ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i)
      stroke.points.push_back(pagePoint(grid, layout, ring[(v.index + i) % ring.size()]));
    strokes.push_back(std::move(stroke));
    at = ring[v.index];
  }
  return strokes;
}

} // namespace brenvik
