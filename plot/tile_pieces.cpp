#include "plot/tile_pieces.hpp"

#include "plot/ribbon_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace brenvik::plot {

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

int sign(long double v) {
  return (v > 0) - (v < 0);
}

// A function object rather than a function, so that the sorts and searches inline it.
constexpr auto before = [](const IntPoint& a, const IntPoint& b) {
  return a.X != b.X ? a.X < b.X : a.Y < b.Y;
};

// Whether the edge from a to b meets the unit square centred on the grid point p, its border
// included: exact, as in doubled coordinates the square's corners are grid points too.
bool meetsSquareAround(const IntPoint& a, const IntPoint& b, const IntPoint& p) {
  const IntPoint a2(2 * a.X, 2 * a.Y);
  const IntPoint b2(2 * b.X, 2 * b.Y);
  int sides = 0;
  for (const IntPoint corner : {IntPoint(2 * p.X - 1, 2 * p.Y - 1), IntPoint(2 * p.X + 1, 2 * p.Y - 1),
                                IntPoint(2 * p.X + 1, 2 * p.Y + 1), IntPoint(2 * p.X - 1, 2 * p.Y + 1)})
    sides |= 1 << (sign(cross(a2, b2, corner)) + 1);
  // Not every corner strictly on one side of the edge's line.
  return sides != 1 && sides != 4;
}

// Routes every edge through the grid points of `hot` whose unit squares it meets, in their order along
// it: the snap rounding of the edges to those points. True when any edge changed.
bool snapEdges(Paths& rings, std::vector<IntPoint> hot) {
  std::sort(hot.begin(), hot.end(), before);
  hot.erase(std::unique(hot.begin(), hot.end()), hot.end());
  bool changed = false;
  std::vector<IntPoint> on;
  for (Path& ring : rings) {
    Path snapped;
    snapped.reserve(ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const IntPoint& a = ring[i];
      const IntPoint& b = ring[(i + 1) % ring.size()];
      snapped.push_back(a);
      // A square around p meets the edge only where p lies within the edge's box.
      const cInt minY = std::min(a.Y, b.Y);
      const cInt maxY = std::max(a.Y, b.Y);
      on.clear();
      for (auto p = std::lower_bound(hot.begin(), hot.end(), IntPoint(std::min(a.X, b.X), minY), before);
           p != hot.end() && p->X <= std::max(a.X, b.X); ++p)
        if (p->Y >= minY && p->Y <= maxY && *p != a && *p != b && meetsSquareAround(a, b, *p))
          on.push_back(*p);
      auto along = [&](const IntPoint& p) {
        return static_cast<long double>(p.X - a.X) * static_cast<long double>(b.X - a.X) +
               static_cast<long double>(p.Y - a.Y) * static_cast<long double>(b.Y - a.Y);
      };
      std::sort(on.begin(), on.end(),
                [&](const IntPoint& p, const IntPoint& q) { return along(p) < along(q); });
      snapped.insert(snapped.end(), on.begin(), on.end());
      changed = changed || !on.empty();
    }
    ring = std::move(snapped);
  }
  return changed;
}

// The crossing of two edges that cross at a point inside both, rounded to the grid, if any two do:
// a sweep over the edges in order of their left ends, where only edges whose boxes meet can cross.
std::optional<IntPoint> roundedCrossing(const Paths& rings) {
  struct Edge {
    IntPoint a;
    IntPoint b;
    cInt left;
    cInt right;
    cInt bottom;
    cInt top;
  };
  std::vector<Edge> edges;
  for (const Path& ring : rings)
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const IntPoint& a = ring[i];
      const IntPoint& b = ring[(i + 1) % ring.size()];
      edges.push_back({a, b, std::min(a.X, b.X), std::max(a.X, b.X), std::min(a.Y, b.Y), std::max(a.Y, b.Y)});
    }
  std::sort(edges.begin(), edges.end(), [](const Edge& e, const Edge& f) {
    return e.left != f.left ? e.left < f.left : before(e.a, f.a) || (e.a == f.a && before(e.b, f.b));
  });
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const Edge& e = edges[i];
    for (std::size_t j = i + 1; j < edges.size() && edges[j].left <= e.right; ++j) {
      const Edge& f = edges[j];
      if (f.bottom > e.top || f.top < e.bottom) continue;
      const long double atA = cross(f.a, f.b, e.a);
      const long double atB = cross(f.a, f.b, e.b);
      if (sign(atA) * sign(atB) >= 0 || sign(cross(e.a, e.b, f.a)) * sign(cross(e.a, e.b, f.b)) >= 0)
        continue;
      const long double t = atA / (atA - atB);
      return IntPoint(
          std::llround(static_cast<long double>(e.a.X) + t * static_cast<long double>(e.b.X - e.a.X)),
          std::llround(static_cast<long double>(e.a.Y) + t * static_cast<long double>(e.b.Y - e.a.Y)));
    }
  }
  return std::nullopt;
}

// Drops repeated points and spikes (a point the ring leaves the way it came), and rings left with
// fewer than three points.
void dropRepeatsAndSpikes(Paths& rings) {
  for (Path& ring : rings) {
    // In place: the points kept never outrun the points read.
    std::size_t size = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const IntPoint p = ring[i];
      if (size > 0 && ring[size - 1] == p) continue;
      while (size >= 2 && ring[size - 2] == p) --size;
      if (size == 0 || ring[size - 1] != p) ring[size++] = p;
    }
    ring.resize(size);
    // The same across the ring's start.
    std::size_t begin = 0;
    while (ring.size() - begin >= 2) {
      if (ring.back() == ring[begin]) {
        ring.pop_back();
      } else if (ring.size() - begin >= 3 && ring[ring.size() - 2] == ring[begin]) {
        ring.pop_back();
      } else if (ring.size() - begin >= 3 && ring.back() == ring[begin + 1]) {
        ++begin;
      } else {
        break;
      }
    }
    ring.erase(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(begin));
  }
  std::erase_if(rings, [](const Path& ring) { return ring.size() < 3; });
}

} // namespace

void fitToTile(Paths& pieces, const Path& square) {
  const cInt x0 = square[0].X;
  const cInt y0 = square[0].Y;
  const cInt x1 = square[2].X;
  const cInt y1 = square[2].Y;
  bool moved = false;
  for (Path& ring : pieces)
    for (IntPoint& p : ring) {
      const IntPoint inside(std::clamp(p.X, x0, x1), std::clamp(p.Y, y0, y1));
      moved = moved || inside != p;
      p = inside;
    }
  dropRepeatsAndSpikes(pieces);
  // Snap rounding: every vertex, and the rounded point of every crossing, is a point that an edge
  // passing within half a unit (in x and y) goes through. Snapped edges may pass near other points in
  // turn, and a crossing left adds its point, until the edges meet only at their ends.
  std::vector<IntPoint> crossings;
  for (;;) {
    std::vector<IntPoint> hot = crossings;
    for (const Path& ring : pieces) hot.insert(hot.end(), ring.begin(), ring.end());
    if (snapEdges(pieces, std::move(hot))) {
      moved = true;
      dropRepeatsAndSpikes(pieces);
      continue;
    }
    const std::optional<IntPoint> crossing = roundedCrossing(pieces);
    if (!crossing) break;
    crossings.push_back(*crossing);
  }
  if (!moved) return;
  // A fold is now a loop through a point where edges meet, turned the other way round. With no edge
  // within half a unit of a vertex but its own, Clipper's union has nothing to round: it keeps what
  // lies inside the rings (winding above zero) and makes no new vertex, so the pieces still meet their
  // neighbours' on the border.
  ClipperLib::Clipper clipper;
  clipper.AddPaths(pieces, ClipperLib::ptSubject, true);
  clipper.Execute(ClipperLib::ctUnion, pieces, ClipperLib::pftPositive, ClipperLib::pftPositive);
}

} // namespace brenvik::plot
