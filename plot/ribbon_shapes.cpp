#include "plot/ribbon_shapes.hpp"

#include "plot/in_parallel.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace brenvik::plot {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

long double doubleArea(const Path& ring) {
  long double sum = 0;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    sum += static_cast<long double>(ring[j].X) * static_cast<long double>(ring[i].Y) -
           static_cast<long double>(ring[i].X) * static_cast<long double>(ring[j].Y);
  return sum;
}

long double cross(const IntPoint& a, const IntPoint& b, const IntPoint& p) {
  return static_cast<long double>(b.X - a.X) * static_cast<long double>(p.Y - a.Y) -
         static_cast<long double>(b.Y - a.Y) * static_cast<long double>(p.X - a.X);
}

namespace {

IntPoint toGrid(const Grid& grid, double x, double y) {
  return IntPoint(std::llround((x - grid.originX) * grid.unitsPerDot),
                  std::llround((y - grid.originY) * grid.unitsPerDot));
}

// Makes the path's signed area positive; false when it has none.
bool orientPositive(Path& path) {
  long double area = doubleArea(path);
  if (area == 0) return false;
  if (area < 0) std::reverse(path.begin(), path.end());
  return true;
}

// The trapezoid from e to m, as brenvik draws it; empty for an edge without direction or area.
Path edgeQuad(const Grid& grid, const Position& e, const Position& m) {
  const double dY = m.y - e.y;
  const double nX = e.x - m.x;
  const double len = std::sqrt(dY * dY + nX * nX);
  if (!(len > 0) || !std::isfinite(len)) return {};
  const double ke = e.r / len;
  const double km = m.r / len;
  Path quad = {toGrid(grid, e.x + ke * dY, e.y + ke * nX), toGrid(grid, m.x + km * dY, m.y + km * nX),
               toGrid(grid, m.x - km * dY, m.y - km * nX), toGrid(grid, e.x - ke * dY, e.y - ke * nX)};
  if (!orientPositive(quad)) return {};
  return quad;
}

// Strictly inside a convex, positively oriented polygon.
bool strictlyInside(const Path& convex, const IntPoint& p) {
  if (convex.empty()) return false;
  for (std::size_t i = 0, j = convex.size() - 1; i < convex.size(); j = i++)
    if (cross(convex[j], convex[i], p) <= 0) return false;
  return true;
}

// The directions of a disc's vertices, for each count of vertices met so far: discs of similar radii
// share them, and the sines and cosines are most of a disc's cost.
struct UnitCircles {
  std::vector<std::vector<std::pair<double, double>>> byCount;

  const std::vector<std::pair<double, double>>& with(std::size_t n) {
    if (byCount.size() <= n) byCount.resize(n + 1);
    std::vector<std::pair<double, double>>& circle = byCount[n];
    if (circle.empty()) {
      const auto count = static_cast<double>(n);
      circle.reserve(n);
      for (std::size_t k = 0; k < n; ++k) {
        const double angle = 2 * std::numbers::pi * static_cast<double>(k) / count;
        circle.emplace_back(std::cos(angle), std::sin(angle));
      }
    }
    return circle;
  }
};

// Vertices on a circle a little larger than the dot, so that the polygon strays at most `tolerance`
// outside the true disc (at its vertices) and inside it (at the middle of its sides).
Path discPolygon(const Grid& grid, const Position& dot, double tolerance, UnitCircles& circles) {
  if (!(dot.r > tolerance)) return {};
  const double outer = dot.r + tolerance;
  const double step = std::acos((dot.r - tolerance) / outer);
  constexpr double MOST_VERTICES = 1 << 16;
  const double count = std::clamp(std::ceil(std::numbers::pi / step), 8.0, MOST_VERTICES);
  Path disc;
  disc.reserve(static_cast<std::size_t>(count));
  for (const auto& [dx, dy] : circles.with(static_cast<std::size_t>(count)))
    disc.push_back(toGrid(grid, dot.x + outer * dx, dot.y + outer * dy));
  return disc;
}

// Drops the disc vertices hidden by the quadrilaterals beside the dot. A run of dropped vertices is
// replaced by the chord between the kept vertices around it; as long as the run and both ends lie in
// one convex quadrilateral, what the chord cuts off lies in that quadrilateral too, and the union does
// not change.
Path visibleDisc(Path disc, const Path& before, const Path& after) {
  const std::size_t n = disc.size();
  std::vector<unsigned char> inside(n);
  for (std::size_t k = 0; k < n; ++k)
    inside[k] = static_cast<unsigned char>((strictlyInside(before, disc[k]) ? 1 : 0) |
                                           (strictlyInside(after, disc[k]) ? 2 : 0));
  // The quadrilateral that hides vertex k with both neighbours, or 0.
  auto hiddenBy = [&](std::size_t k) {
    unsigned shared = inside[(k + n - 1) % n] & inside[k] & inside[(k + 1) % n];
    return shared & 1 ? 1u : shared & 2 ? 2u : 0u;
  };
  std::size_t start = n;
  for (std::size_t k = 0; k < n && start == n; ++k)
    if (hiddenBy(k) == 0) start = k;
  if (start == n) {
    bool allInOne = std::all_of(inside.begin(), inside.end(), [&](unsigned char b) { return b & inside[0]; });
    return allInOne ? Path{} : disc;
  }
  Path kept;
  unsigned run = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t k = (start + i) % n;
    const unsigned by = hiddenBy(k);
    if (by != 0 && (run == 0 || run == by)) {
      run = by;
      continue;
    }
    run = 0;
    kept.push_back(disc[k]);
  }
  if (kept.size() < 3) return disc;
  return kept;
}

} // namespace

std::vector<Stroke> ringsOnPage(const Paths& rings, const Grid& grid, const PageLayout& layout) {
  std::vector<Stroke> strokes;
  strokes.reserve(rings.size());
  for (const Path& ring : rings) {
    Stroke stroke;
    stroke.closed = true;
    stroke.points.reserve(ring.size());
    for (const IntPoint& p : ring) {
      const double x = static_cast<double>(p.X) / grid.unitsPerDot + grid.originX;
      const double y = static_cast<double>(p.Y) / grid.unitsPerDot + grid.originY;
      stroke.points.push_back({x * layout.scale + layout.offsetX, y * layout.scale + layout.offsetY});
    }
    strokes.push_back(std::move(stroke));
  }
  return strokes;
}

Paths ribbonShapes(const Positions& stops, const Grid& grid, double tolerance, unsigned threads) {
  const std::size_t n = stops.size();
  constexpr std::size_t CHUNK = 4096;
  const std::size_t chunks = (n + CHUNK - 1) / CHUNK;
  threads = std::max(1u, threads);
  std::vector<Path> quads(n);
  inParallel(chunks, threads, [&](std::size_t c) {
    for (std::size_t i = c * CHUNK; i < std::min(n, (c + 1) * CHUNK); ++i)
      quads[i] = edgeQuad(grid, stops[i], stops[(i + 1) % n]);
  });
  std::vector<Path> discs(n);
  inParallel(chunks, threads, [&](std::size_t c) {
    UnitCircles circles;
    for (std::size_t i = c * CHUNK; i < std::min(n, (c + 1) * CHUNK); ++i) {
      Path disc = discPolygon(grid, stops[i], tolerance, circles);
      if (!disc.empty()) disc = visibleDisc(std::move(disc), quads[(i + n - 1) % n], quads[i]);
      if (!disc.empty() && orientPositive(disc)) discs[i] = std::move(disc);
    }
  });
  Paths shapes;
  shapes.reserve(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!discs[i].empty()) shapes.push_back(std::move(discs[i]));
    if (!quads[i].empty()) shapes.push_back(std::move(quads[i]));
  }
  return shapes;
}

} // namespace brenvik::plot
