#include "stipple/cell_moments.hpp"

#include "stipple/dot_grid.hpp"

#include <algorithm>
#include <cmath>
#include <thread>

namespace brenvik {

namespace {

// A dot that may be nearest to some pixel of a tile, relative to the tile's centre.
struct Candidate {
  double distance; // from the tile's centre
  double x;
  double y;
  std::uint32_t dot;
};

// True when the first candidate is strictly nearer than every other to all four corner pixels of the
// tile (given relative to its centre): the set of points nearer to one dot than to another is a
// half-plane, so then it is nearer to every pixel in between as well.
bool withinOneCell(const std::vector<Candidate>& candidates, double left, double top, double right,
                   double bottom) {
  const Candidate& first = candidates[0];
  const double corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
  double own[4];
  for (int c = 0; c < 4; ++c) {
    const double dx = first.x - corners[c][0], dy = first.y - corners[c][1];
    own[c] = dx * dx + dy * dy;
  }
  for (std::size_t n = 1; n < candidates.size(); ++n) {
    for (int c = 0; c < 4; ++c) {
      const double dx = candidates[n].x - corners[c][0], dy = candidates[n].y - corners[c][1];
      if (dx * dx + dy * dy <= own[c]) return false;
    }
  }
  return true;
}

void clearMoments(CellMoments& moments, std::size_t count) {
  moments.mass.assign(count, 0);
  moments.sumX.assign(count, 0);
  moments.sumY.assign(count, 0);
  moments.area.assign(count, 0);
}

// Tile rows [row0, row1): every weighted pixel goes to its nearest dot.
void measureTileRows(const DensityRaster& raster, const TileMap& tiles, const std::vector<Position>& dots,
                     const DotGrid& grid, std::int32_t row0, std::int32_t row1, CellMoments& moments) {
  // Pixel centres lie within this distance of their tile's centre.
  const double reach = (TILE_SIZE - 1) * 0.5 * std::sqrt(2.0);
  // How far each pixel centre of a tile lies from the tile's centre, the same for every tile.
  double offsets[TILE_SIZE][TILE_SIZE];
  for (std::int32_t j = 0; j < TILE_SIZE; ++j)
    for (std::int32_t i = 0; i < TILE_SIZE; ++i)
      offsets[j][i] = std::hypot(i + 0.5 - 0.5 * TILE_SIZE, j + 0.5 - 0.5 * TILE_SIZE);
  std::vector<Candidate> candidates;
  for (std::int32_t tileRow = row0; tileRow < row1; ++tileRow) {
    std::uint32_t lastDot = UINT32_MAX; // the dot of the last pixel of the tile before, when there is one
    for (std::int32_t tileColumn = 0; tileColumn < tiles.columns; ++tileColumn) {
      const std::size_t tile = static_cast<std::size_t>(tileRow) * static_cast<std::size_t>(tiles.columns) +
                               static_cast<std::size_t>(tileColumn);
      if (tiles.moments.area[tile] == 0) continue;
      const std::int32_t x0 = tileColumn * TILE_SIZE, y0 = tileRow * TILE_SIZE;
      const double cx = x0 + 0.5 * TILE_SIZE, cy = y0 + 0.5 * TILE_SIZE;
      // Whatever dot is nearest to a pixel of the tile is no farther from the centre than any one dot's
      // distance plus twice the reach; the last tile's dot is usually close, and saves a search.
      double known;
      if (lastDot != UINT32_MAX) {
        const double dx = dots[lastDot].x - cx, dy = dots[lastDot].y - cy;
        known = std::sqrt(dx * dx + dy * dy);
      } else {
        known = std::sqrt(nearestDot(grid, dots, cx, cy, UINT32_MAX).squaredDistance);
      }
      const double radius = known + 2 * reach + 1e-9;
      candidates.clear();
      visitCells(grid, gridColumn(grid, cx - radius), gridRow(grid, cy - radius),
                 gridColumn(grid, cx + radius), gridRow(grid, cy + radius), [&](std::uint32_t m) {
                   const double dx = dots[m].x - cx, dy = dots[m].y - cy;
                   const double d = std::sqrt(dx * dx + dy * dy);
                   if (d <= radius) candidates.push_back({d, dx, dy, m});
                 });
      // Insertion sort: the lists are short.
      for (std::size_t n = 1; n < candidates.size(); ++n) {
        const Candidate moving = candidates[n];
        std::size_t at = n;
        for (; at > 0 &&
               (candidates[at - 1].distance > moving.distance ||
                (candidates[at - 1].distance == moving.distance && candidates[at - 1].dot > moving.dot));
             --at)
          candidates[at] = candidates[at - 1];
        candidates[at] = moving;
      }
      const std::int32_t x1 = std::min(x0 + TILE_SIZE, raster.width),
                         y1 = std::min(y0 + TILE_SIZE, raster.height);
      if (withinOneCell(candidates, x0 + 0.5 - cx, y0 + 0.5 - cy, x1 - 0.5 - cx, y1 - 0.5 - cy)) {
        const std::uint32_t dot = candidates[0].dot;
        moments.mass[dot] += tiles.moments.mass[tile];
        moments.sumX[dot] += tiles.moments.sumX[tile];
        moments.sumY[dot] += tiles.moments.sumY[tile];
        moments.area[dot] += tiles.moments.area[tile];
        lastDot = dot;
        continue;
      }
      std::size_t previous = 0; // the candidate nearest to the pixel before, a good first guess
      for (std::int32_t j = y0; j < y1; ++j) {
        const std::uint32_t* row =
            raster.weight.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(raster.width);
        const double oy = j + 0.5 - cy;
        for (std::int32_t i = x0; i < x1; ++i) {
          const std::uint32_t w = row[i];
          if (w == 0) continue;
          const double ox = i + 0.5 - cx;
          const double offset = offsets[j - y0][i - x0];
          double best = (candidates[previous].x - ox) * (candidates[previous].x - ox) +
                        (candidates[previous].y - oy) * (candidates[previous].y - oy);
          std::size_t bestAt = previous;
          // Candidates come nearest the centre first: one farther from the centre than this is farther
          // from the pixel than the best, and so are all that follow.
          double reachable = offset + std::sqrt(best);
          for (std::size_t n = 0; n < candidates.size(); ++n) {
            const Candidate& c = candidates[n];
            if (c.distance > reachable) break;
            const double dx = c.x - ox, dy = c.y - oy;
            const double d = dx * dx + dy * dy;
            if (d < best || (d == best && c.dot < candidates[bestAt].dot)) {
              best = d;
              bestAt = n;
              reachable = offset + std::sqrt(best);
            }
          }
          previous = bestAt;
          const std::uint32_t bestDot = candidates[bestAt].dot;
          lastDot = bestDot;
          moments.mass[bestDot] += w;
          moments.sumX[bestDot] += std::uint64_t{w} * static_cast<std::uint64_t>(i);
          moments.sumY[bestDot] += std::uint64_t{w} * static_cast<std::uint64_t>(j);
          ++moments.area[bestDot];
        }
      }
    }
  }
}

} // namespace

TileMap mapTiles(const DensityRaster& raster) {
  TileMap tiles;
  tiles.columns = (raster.width + TILE_SIZE - 1) / TILE_SIZE;
  tiles.rows = (raster.height + TILE_SIZE - 1) / TILE_SIZE;
  clearMoments(tiles.moments, static_cast<std::size_t>(tiles.columns) * static_cast<std::size_t>(tiles.rows));
  for (std::int32_t j = 0; j < raster.height; ++j) {
    for (std::int32_t i = 0; i < raster.width; ++i) {
      const std::uint32_t w =
          raster.weight[static_cast<std::size_t>(j) * static_cast<std::size_t>(raster.width) +
                        static_cast<std::size_t>(i)];
      if (w == 0) continue;
      const std::size_t tile =
          static_cast<std::size_t>(j / TILE_SIZE) * static_cast<std::size_t>(tiles.columns) +
          static_cast<std::size_t>(i / TILE_SIZE);
      tiles.moments.mass[tile] += w;
      tiles.moments.sumX[tile] += std::uint64_t{w} * static_cast<std::uint64_t>(i);
      tiles.moments.sumY[tile] += std::uint64_t{w} * static_cast<std::uint64_t>(j);
      ++tiles.moments.area[tile];
    }
  }
  return tiles;
}

void measureCells(const DensityRaster& raster, const TileMap& tiles, const std::vector<Position>& dots,
                  unsigned threads, CellMoments& moments) {
  const DotGrid grid = bucketDots(dots, raster.width, raster.height);
  const std::size_t count = dots.size();
  clearMoments(moments, count);
  threads = std::clamp<unsigned>(threads, 1, static_cast<unsigned>(std::max(tiles.rows, 1)));
  if (threads == 1) {
    measureTileRows(raster, tiles, dots, grid, 0, tiles.rows, moments);
    return;
  }
  std::vector<CellMoments> shares(threads - 1);
  std::vector<std::thread> workers;
  auto rowOf = [&](unsigned part) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(tiles.rows) * part / threads);
  };
  for (unsigned t = 1; t < threads; ++t) {
    workers.emplace_back([&, t] {
      clearMoments(shares[t - 1], count);
      measureTileRows(raster, tiles, dots, grid, rowOf(t), rowOf(t + 1), shares[t - 1]);
    });
  }
  measureTileRows(raster, tiles, dots, grid, 0, rowOf(1), moments);
  for (std::thread& worker : workers) worker.join();
  for (const CellMoments& share : shares) {
    for (std::size_t k = 0; k < count; ++k) {
      moments.mass[k] += share.mass[k];
      moments.sumX[k] += share.sumX[k];
      moments.sumY[k] += share.sumY[k];
      moments.area[k] += share.area[k];
    }
  }
}

} // namespace brenvik
