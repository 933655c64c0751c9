#include "plot/tile_grid.hpp"

#include <algorithm>
#include <cmath>

namespace brenvik {

using ClipperLib::cInt;
using ClipperLib::IntPoint;

namespace {

std::size_t cellOf(cInt value, cInt origin, cInt side, std::size_t count) {
  return std::min(static_cast<std::size_t>((value - origin) / side), count - 1);
}

template <typename Visit> void forTiles(const TileGrid& tiles, const Box& b, Visit visit) {
  const std::size_t c0 = cellOf(b.minX, tiles.x0, tiles.side, tiles.columns);
  const std::size_t c1 = cellOf(b.maxX, tiles.x0, tiles.side, tiles.columns);
  const std::size_t r0 = cellOf(b.minY, tiles.y0, tiles.side, tiles.rows);
  const std::size_t r1 = cellOf(b.maxY, tiles.y0, tiles.side, tiles.rows);
  for (std::size_t r = r0; r <= r1; ++r)
    for (std::size_t c = c0; c <= c1; ++c) visit(r * tiles.columns + c);
}

} // namespace

Box boxOf(const ClipperLib::Path& ring) {
  Box b{ring[0].X, ring[0].Y, ring[0].X, ring[0].Y};
  for (const IntPoint& p : ring) {
    b.minX = std::min(b.minX, p.X);
    b.minY = std::min(b.minY, p.Y);
    b.maxX = std::max(b.maxX, p.X);
    b.maxY = std::max(b.maxY, p.Y);
  }
  return b;
}

TileGrid tilesOver(const std::vector<Box>& boxes, double wanted, double leastSide) {
  TileGrid tiles;
  if (boxes.empty()) return tiles;
  Box all = boxes[0];
  for (const Box& b : boxes) {
    all.minX = std::min(all.minX, b.minX);
    all.minY = std::min(all.minY, b.minY);
    all.maxX = std::max(all.maxX, b.maxX);
    all.maxY = std::max(all.maxY, b.maxY);
  }
  tiles.x0 = all.minX - 1;
  tiles.y0 = all.minY - 1;
  const double width = static_cast<double>(all.maxX - all.minX + 2);
  const double height = static_cast<double>(all.maxY - all.minY + 2);
  double side = std::ceil(std::sqrt(width * height / std::max(1.0, wanted)));
  side = std::max({side, std::ceil(leastSide), std::ceil(width / 2048), std::ceil(height / 2048), 2.0});
  tiles.side = static_cast<cInt>(side);
  tiles.columns = static_cast<std::size_t>(std::ceil(width / side));
  tiles.rows = static_cast<std::size_t>(std::ceil(height / side));
  return tiles;
}

TileRange wholeGrid(const TileGrid& tiles) {
  return {0, tiles.rows, 0, tiles.columns};
}

ClipperLib::Path tileSquare(const TileGrid& tiles, std::size_t tile) {
  const cInt x0 = tiles.x0 + static_cast<cInt>(tile % tiles.columns) * tiles.side;
  const cInt y0 = tiles.y0 + static_cast<cInt>(tile / tiles.columns) * tiles.side;
  return {IntPoint(x0, y0), IntPoint(x0 + tiles.side, y0), IntPoint(x0 + tiles.side, y0 + tiles.side),
          IntPoint(x0, y0 + tiles.side)};
}

TileMembers membersOfTiles(const TileGrid& tiles, const std::vector<Box>& boxes) {
  const std::size_t count = tiles.columns * tiles.rows;
  TileMembers m;
  m.start.assign(count + 1, 0);
  for (const Box& b : boxes) forTiles(tiles, b, [&](std::size_t t) { ++m.start[t + 1]; });
  for (std::size_t t = 0; t < count; ++t) m.start[t + 1] += m.start[t];
  m.members.resize(m.start[count]);
  std::vector<std::size_t> fill(m.start.begin(), m.start.end() - 1);
  for (std::size_t s = 0; s < boxes.size(); ++s)
    forTiles(tiles, boxes[s], [&](std::size_t t) { m.members[fill[t]++] = s; });
  return m;
}

std::vector<std::size_t> membersAround(const TileGrid& tiles, const TileMembers& members, std::size_t tile,
                                       std::size_t reach) {
  const std::size_t row = tile / tiles.columns;
  const std::size_t column = tile % tiles.columns;
  std::vector<std::size_t> found;
  for (std::size_t r = row - std::min(row, reach); r <= std::min(row + reach, tiles.rows - 1); ++r)
    for (std::size_t c = column - std::min(column, reach); c <= std::min(column + reach, tiles.columns - 1);
         ++c) {
      const std::size_t t = r * tiles.columns + c;
      found.insert(found.end(), members.members.begin() + static_cast<std::ptrdiff_t>(members.start[t]),
                   members.members.begin() + static_cast<std::ptrdiff_t>(members.start[t + 1]));
    }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

} // namespace brenvik
