#include "plot/ribbon_union.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <thread>
#include <utility>

namespace brenvik {

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

IntPoint toGrid(const Grid& grid, double x, double y) {
  return IntPoint(std::llround((x - grid.originX) * grid.unitsPerDot),
                  std::llround((y - grid.originY) * grid.unitsPerDot));
}

// Twice the signed area; long double keeps the products of grid coordinates exact in practice.
long double cross(const IntPoint& a, const IntPoint& b, const IntPoint& p) {
  return static_cast<long double>(b.X - a.X) * static_cast<long double>(p.Y - a.Y) -
         static_cast<long double>(b.Y - a.Y) * static_cast<long double>(p.X - a.X);
}

long double doubleArea(const Path& path) {
  long double sum = 0;
  for (std::size_t i = 0, j = path.size() - 1; i < path.size(); j = i++)
    sum += static_cast<long double>(path[j].X) * static_cast<long double>(path[i].Y) -
           static_cast<long double>(path[i].X) * static_cast<long double>(path[j].Y);
  return sum;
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

// Vertices on a circle a little larger than the dot, so that the polygon strays at most `tolerance`
// outside the true disc (at its vertices) and inside it (at the middle of its sides).
Path discPolygon(const Grid& grid, const Position& dot, double tolerance) {
  if (!(dot.r > tolerance)) return {};
  const double outer = dot.r + tolerance;
  const double step = std::acos((dot.r - tolerance) / outer);
  constexpr double MOST_VERTICES = 1 << 16;
  const double count = std::clamp(std::ceil(std::numbers::pi / step), 8.0, MOST_VERTICES);
  const auto n = static_cast<std::size_t>(count);
  Path disc;
  disc.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    const double angle = 2 * std::numbers::pi * static_cast<double>(k) / count;
    disc.push_back(toGrid(grid, dot.x + outer * std::cos(angle), dot.y + outer * std::sin(angle)));
  }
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

// ---- tiles ----------------------------------------------------------------------------------------

struct TileGrid {
  cInt x0 = 0;
  cInt y0 = 0;
  cInt side = 1;
  std::size_t columns = 1;
  std::size_t rows = 1;
};

struct Box {
  cInt minX, minY, maxX, maxY;
};

Box boxOf(const Path& path) {
  Box b{path[0].X, path[0].Y, path[0].X, path[0].Y};
  for (const IntPoint& p : path) {
    b.minX = std::min(b.minX, p.X);
    b.minY = std::min(b.minY, p.Y);
    b.maxX = std::max(b.maxX, p.X);
    b.maxY = std::max(b.maxY, p.Y);
  }
  return b;
}

std::size_t cellOf(cInt value, cInt origin, cInt side, std::size_t count) {
  return std::min(static_cast<std::size_t>((value - origin) / side), count - 1);
}

// Runs `work(i)` for every i below `count` on `threads` threads.
template <typename Work> void inParallel(std::size_t count, unsigned threads, Work work) {
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < count;) work(i);
  };
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < threads && t < count; ++t) helpers.emplace_back(worker);
  worker();
  for (std::thread& helper : helpers) helper.join();
}

// ---- stitching ------------------------------------------------------------------------------------

struct LineEdge {
  cInt line; // x of a vertical border line, y of a horizontal one
  cInt from;
  cInt to;
};

struct Link {
  IntPoint start;
  std::size_t first; // in the point pool
  std::size_t count;
};

bool before(const IntPoint& a, const IntPoint& b) {
  return a.X != b.X ? a.X < b.X : a.Y < b.Y;
}

// What is left of the border edges on one kind of line once opposite edges cancel: the net direction
// of every stretch between two break points.
void netBorder(std::vector<LineEdge>& edges, bool vertical, std::vector<IntPoint>& pool,
               std::vector<Link>& links) {
  std::sort(edges.begin(), edges.end(), [](const LineEdge& a, const LineEdge& b) { return a.line < b.line; });
  std::vector<cInt> breaks;
  std::vector<int> change;
  for (std::size_t i = 0; i < edges.size();) {
    std::size_t j = i;
    breaks.clear();
    for (; j < edges.size() && edges[j].line == edges[i].line; ++j) {
      breaks.push_back(edges[j].from);
      breaks.push_back(edges[j].to);
    }
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    change.assign(breaks.size(), 0);
    auto at = [&](cInt v) { return std::lower_bound(breaks.begin(), breaks.end(), v) - breaks.begin(); };
    for (std::size_t k = i; k < j; ++k) {
      const int sign = edges[k].to > edges[k].from ? 1 : -1;
      change[static_cast<std::size_t>(at(std::min(edges[k].from, edges[k].to)))] += sign;
      change[static_cast<std::size_t>(at(std::max(edges[k].from, edges[k].to)))] -= sign;
    }
    const cInt line = edges[i].line;
    auto point = [&](cInt v) { return vertical ? IntPoint(line, v) : IntPoint(v, line); };
    int net = 0;
    for (std::size_t b = 0; b + 1 < breaks.size(); ++b) {
      net += change[b];
      for (int c = 0; c < std::abs(net); ++c) {
        IntPoint from = point(net > 0 ? breaks[b] : breaks[b + 1]);
        IntPoint to = point(net > 0 ? breaks[b + 1] : breaks[b]);
        links.push_back({from, pool.size(), 2});
        pool.push_back(from);
        pool.push_back(to);
      }
    }
    i = j;
  }
}

// Removes repeated points and vertices in the middle of a straight stretch (or at a spike).
void dropStraightVertices(Path& ring) {
  Path kept;
  kept.reserve(ring.size());
  for (const IntPoint& p : ring) {
    if (!kept.empty() && kept.back() == p) continue;
    while (kept.size() >= 2 && cross(kept[kept.size() - 2], kept.back(), p) == 0) kept.pop_back();
    kept.push_back(p);
  }
  // The same across the ring's start.
  std::size_t begin = 0;
  while (kept.size() - begin >= 3) {
    const std::size_t n = kept.size();
    if (kept[n - 1] == kept[begin]) {
      kept.pop_back();
    } else if (cross(kept[n - 1], kept[begin], kept[begin + 1]) == 0) {
      ++begin;
    } else if (cross(kept[n - 2], kept[n - 1], kept[begin]) == 0) {
      kept.pop_back();
    } else {
      break;
    }
  }
  ring.assign(kept.begin() + static_cast<std::ptrdiff_t>(begin), kept.end());
  if (ring.size() < 3) ring.clear();
}

struct Stitched {
  Paths rings;
  std::size_t unmatched = 0;
};

Stitched stitch(const TileGrid& tiles, const std::vector<Paths>& pieces, std::size_t rowBegin,
                std::size_t rowEnd) {
  Stitched result;
  std::vector<IntPoint> pool;
  std::vector<Link> links;
  std::vector<LineEdge> verticals;
  std::vector<LineEdge> horizontals;
  std::vector<bool> border;
  for (std::size_t row = rowBegin; row < rowEnd; ++row) {
    for (std::size_t column = 0; column < tiles.columns; ++column) {
      const cInt x0 = tiles.x0 + static_cast<cInt>(column) * tiles.side;
      const cInt y0 = tiles.y0 + static_cast<cInt>(row) * tiles.side;
      const cInt x1 = x0 + tiles.side;
      const cInt y1 = y0 + tiles.side;
      for (const Path& ring : pieces[row * tiles.columns + column]) {
        const std::size_t n = ring.size();
        border.assign(n, false);
        bool any = false;
        for (std::size_t k = 0; k < n; ++k) {
          const IntPoint& a = ring[k];
          const IntPoint& b = ring[(k + 1) % n];
          if (a.X == b.X && (a.X == x0 || a.X == x1)) {
            verticals.push_back({a.X, a.Y, b.Y});
            border[k] = any = true;
          } else if (a.Y == b.Y && (a.Y == y0 || a.Y == y1)) {
            horizontals.push_back({a.Y, a.X, b.X});
            border[k] = any = true;
          }
        }
        if (!any) {
          result.rings.push_back(ring);
          continue;
        }
        // The stretches between border edges, each from where one border edge ends to where the next
        // begins.
        for (std::size_t k = 0; k < n; ++k) {
          if (!border[k]) continue;
          const std::size_t first = pool.size();
          std::size_t j = (k + 1) % n;
          pool.push_back(ring[j]);
          while (!border[j]) {
            j = (j + 1) % n;
            pool.push_back(ring[j]);
          }
          if (pool.size() - first >= 2) {
            links.push_back({pool[first], first, pool.size() - first});
          } else {
            pool.pop_back();
          }
        }
      }
    }
  }
  netBorder(verticals, true, pool, links);
  netBorder(horizontals, false, pool, links);

  std::vector<std::size_t> order(links.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return before(links[a].start, links[b].start) || (links[a].start == links[b].start && a < b);
  });
  std::vector<bool> used(links.size(), false);
  auto take = [&](const IntPoint& p) -> std::size_t {
    auto it = std::lower_bound(order.begin(), order.end(), p,
                               [&](std::size_t l, const IntPoint& q) { return before(links[l].start, q); });
    for (; it != order.end() && links[*it].start == p; ++it)
      if (!used[*it]) return *it;
    return links.size();
  };
  // Clipper rounds a crossing with a tile border the same way on both sides; should it ever not, the
  // nearest free end a few grid units away continues the ring.
  auto takeNear = [&](const IntPoint& p) {
    std::size_t found = take(p);
    for (cInt dx = -2; dx <= 2 && found == links.size(); ++dx)
      for (cInt dy = -2; dy <= 2 && found == links.size(); ++dy) found = take(IntPoint(p.X + dx, p.Y + dy));
    return found;
  };
  for (std::size_t first : order) {
    if (used[first]) continue;
    Path ring;
    const IntPoint start = links[first].start;
    for (std::size_t l = first;;) {
      used[l] = true;
      ring.insert(ring.end(), pool.begin() + static_cast<std::ptrdiff_t>(links[l].first),
                  pool.begin() + static_cast<std::ptrdiff_t>(links[l].first + links[l].count - 1));
      const IntPoint end = pool[links[l].first + links[l].count - 1];
      if (end == start) break;
      l = take(end);
      if (l == links.size()) {
        l = takeNear(end);
        ++result.unmatched;
        if (l == links.size()) break;
      }
    }
    dropStraightVertices(ring);
    if (!ring.empty()) result.rings.push_back(std::move(ring));
  }
  return result;
}

} // namespace

Paths ribbonShapes(const Positions& stops, const RibbonSettings& settings) {
  const std::size_t n = stops.size();
  constexpr std::size_t CHUNK = 4096;
  const std::size_t chunks = (n + CHUNK - 1) / CHUNK;
  const unsigned threads = std::max(1u, settings.threads);
  std::vector<Path> quads(n);
  inParallel(chunks, threads, [&](std::size_t c) {
    for (std::size_t i = c * CHUNK; i < std::min(n, (c + 1) * CHUNK); ++i)
      quads[i] = edgeQuad(settings.grid, stops[i], stops[(i + 1) % n]);
  });
  std::vector<Path> discs(n);
  inParallel(chunks, threads, [&](std::size_t c) {
    for (std::size_t i = c * CHUNK; i < std::min(n, (c + 1) * CHUNK); ++i) {
      Path disc = discPolygon(settings.grid, stops[i], settings.tolerance);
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

RibbonOutline ribbonOutline(const Positions& stops, const RibbonSettings& settings) {
  RibbonOutline outline;
  const Paths shapes = ribbonShapes(stops, settings);
  if (shapes.empty()) return outline;

  std::vector<Box> boxes;
  boxes.reserve(shapes.size());
  for (const Path& shape : shapes) boxes.push_back(boxOf(shape));
  Box all = boxes[0];
  for (const Box& b : boxes) {
    all.minX = std::min(all.minX, b.minX);
    all.minY = std::min(all.minY, b.minY);
    all.maxX = std::max(all.maxX, b.maxX);
    all.maxY = std::max(all.maxY, b.maxY);
  }
  // One grid unit of room on every side, so that no piece touches the outer edge of the tiles.
  TileGrid tiles;
  tiles.x0 = all.minX - 1;
  tiles.y0 = all.minY - 1;
  const double width = static_cast<double>(all.maxX - all.minX + 2);
  const double height = static_cast<double>(all.maxY - all.minY + 2);
  const double wanted =
      std::max(1.0, static_cast<double>(shapes.size()) /
                        static_cast<double>(std::max<std::size_t>(settings.shapesPerTile, 1)));
  double side = std::ceil(std::sqrt(width * height / wanted));
  side = std::max({side, std::ceil(width / 2048), std::ceil(height / 2048), 2.0});
  tiles.side = static_cast<cInt>(side);
  tiles.columns = static_cast<std::size_t>(std::ceil(width / side));
  tiles.rows = static_cast<std::size_t>(std::ceil(height / side));
  const std::size_t tileCount = tiles.columns * tiles.rows;
  outline.tiles = tileCount;

  std::vector<std::size_t> start(tileCount + 1, 0);
  auto forTiles = [&](const Box& b, auto visit) {
    const std::size_t c0 = cellOf(b.minX, tiles.x0, tiles.side, tiles.columns);
    const std::size_t c1 = cellOf(b.maxX, tiles.x0, tiles.side, tiles.columns);
    const std::size_t r0 = cellOf(b.minY, tiles.y0, tiles.side, tiles.rows);
    const std::size_t r1 = cellOf(b.maxY, tiles.y0, tiles.side, tiles.rows);
    for (std::size_t r = r0; r <= r1; ++r)
      for (std::size_t c = c0; c <= c1; ++c) visit(r * tiles.columns + c);
  };
  for (const Box& b : boxes) forTiles(b, [&](std::size_t t) { ++start[t + 1]; });
  for (std::size_t t = 0; t < tileCount; ++t) start[t + 1] += start[t];
  std::vector<std::size_t> members(start[tileCount]);
  std::vector<std::size_t> fill(start.begin(), start.end() - 1);
  for (std::size_t s = 0; s < shapes.size(); ++s)
    forTiles(boxes[s], [&](std::size_t t) { members[fill[t]++] = s; });

  const unsigned threads = std::max(1u, settings.threads);
  std::vector<Paths> pieces(tileCount);
  inParallel(tileCount, threads, [&](std::size_t t) {
    if (start[t] == start[t + 1]) return;
    const cInt x0 = tiles.x0 + static_cast<cInt>(t % tiles.columns) * tiles.side;
    const cInt y0 = tiles.y0 + static_cast<cInt>(t / tiles.columns) * tiles.side;
    ClipperLib::Clipper clipper;
    for (std::size_t m = start[t]; m < start[t + 1]; ++m)
      clipper.AddPath(shapes[members[m]], ClipperLib::ptSubject, true);
    const Path tile = {IntPoint(x0, y0), IntPoint(x0 + tiles.side, y0),
                       IntPoint(x0 + tiles.side, y0 + tiles.side), IntPoint(x0, y0 + tiles.side)};
    clipper.AddPath(tile, ClipperLib::ptClip, true);
    clipper.Execute(ClipperLib::ctIntersection, pieces[t], ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  });

  // Bands of whole tile rows, each holding at most `bandVertices` vertices where rows allow.
  std::vector<std::size_t> bandStarts = {0};
  if (settings.bandVertices > 0) {
    std::size_t inBand = 0;
    for (std::size_t row = 0; row < tiles.rows; ++row) {
      std::size_t inRow = 0;
      for (std::size_t c = 0; c < tiles.columns; ++c)
        for (const Path& ring : pieces[row * tiles.columns + c]) inRow += ring.size();
      if (inBand > 0 && inBand + inRow > settings.bandVertices) {
        bandStarts.push_back(row);
        inBand = 0;
      }
      inBand += inRow;
    }
  }
  bandStarts.push_back(tiles.rows);
  const std::size_t bandCount = bandStarts.size() - 1;
  std::vector<Stitched> bands(bandCount);
  inParallel(bandCount, threads,
             [&](std::size_t b) { bands[b] = stitch(tiles, pieces, bandStarts[b], bandStarts[b + 1]); });
  for (Stitched& band : bands) {
    outline.unmatchedEnds += band.unmatched;
    if (!band.rings.empty()) outline.bands.push_back(std::move(band.rings));
  }
  return outline;
}

} // namespace brenvik
