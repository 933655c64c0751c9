#include "stipple/procedural.hpp"

#include "math/random.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace brenvik {

namespace {

constexpr double CANVAS_WIDTH = PICTURE_WIDTH;
constexpr double CANVAS_HEIGHT = PICTURE_HEIGHT;

// Past this many dots relaxation costs more than it shows; the dots are then sampled only.
constexpr std::size_t RELAX_LIMIT = 20000;
constexpr int DEFAULT_RELAX_STEPS = 40;

using Dot = Position;

double clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}

double smoothStep(double edge0, double edge1, double v) {
  double t = clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

// A ball resting on a chequered floor under a light from the upper left, with its shadow falling
// back and to the right: clear outlines and smooth gradients at once.
double sphereDarkness(double x, double y) {
  constexpr double horizon = 250.0;
  constexpr double ballX = 285.0, ballY = 215.0, ballRadius = 125.0;

  double backdrop; // what lies behind the ball: sky or floor
  if (y < horizon) {
    // Sky: a light grey, darker towards the top, so that the lit side of the ball stands out.
    backdrop = 0.10 + 0.14 * (1 - y / horizon);
  } else {
    // Floor tiles in perspective: depth falls as 1 / (distance below the horizon).
    double below = y - horizon + 0.5;
    double depth = 300.0 / below;
    double across = (x - CANVAS_WIDTH / 2) * depth / 150.0;
    bool dark = (static_cast<long>(std::floor(across)) + static_cast<long>(std::floor(depth))) % 2 != 0;
    // Far tiles are smaller than the dots can show; fade them to their mean.
    double detail = 1 - smoothStep(4.0, 10.0, depth);
    double tile = dark ? 0.62 : 0.12;
    backdrop = detail * tile + (1 - detail) * 0.37;
    // Cast shadow: a soft ellipse behind the ball and to its right, darkest near the contact point.
    double sx = (x - (ballX + 95)) / 175.0, sy = (y - 322.0) / 30.0;
    double shadowReach = sx * sx + sy * sy;
    double shadow = 1 - smoothStep(0.45, 1.0, shadowReach);
    double cx = (x - ballX) / 70.0, cy = (y - 338.0) / 10.0;
    double contact = 1 - smoothStep(0.2, 1.0, cx * cx + cy * cy);
    backdrop = std::max(backdrop, std::max(0.88 * shadow, 0.97 * contact));
  }

  double dx = (x - ballX) / ballRadius, dy = (y - ballY) / ballRadius;
  double reach = dx * dx + dy * dy;
  if (reach >= 1) return backdrop;
  double nz = std::sqrt(1 - reach);
  // Light from the upper left and in front; the half vector for the highlight points at the viewer.
  constexpr double lx = -0.55, ly = -0.62, lz = 0.56;
  double diffuse = std::max(0.0, dx * lx + dy * ly + nz * lz);
  double hx = lx, hy = ly, hz = lz + 1;
  double hLength = std::sqrt(hx * hx + hy * hy + hz * hz);
  double specular = std::pow(std::max(0.0, (dx * hx + dy * hy + nz * hz) / hLength), 60.0);
  // Light bounced up from the floor keeps the underside from going flat black.
  double bounce = 0.10 * std::max(0.0, dy) * (1 - diffuse);
  double light = 0.02 + 0.78 * diffuse + 0.8 * specular + bounce;
  double ball = clamp01(1 - light);
  // A thin soft rim blends the outline into what lies behind.
  double edge = smoothStep(0.985, 1.0, reach);
  return ball * (1 - edge) + backdrop * edge;
}

// A left-to-right tone ramp in ten steps, with a smooth ramp below: for checking tonal response.
double rampDarkness(double x, double y) {
  double t = x / CANVAS_WIDTH;
  if (y < CANVAS_HEIGHT / 2) return 0.05 + 0.9 * std::floor(t * 10) / 9;
  return 0.05 + 0.9 * t;
}

double darkness(Picture picture, double x, double y) {
  return clamp01(picture == Picture::sphere ? sphereDarkness(x, y) : rampDarkness(x, y));
}

// Dots per unit of area. Squaring the darkness stretches the tonal range, so that a single line through
// the dots still tells light areas from dark ones.
double density(Picture picture, double x, double y) {
  const double d = darkness(picture, x, y);
  return d * d;
}

// Rejection sampling: uniform candidates, each kept with probability equal to the density there.
std::vector<Dot> sampleDots(Picture picture, std::size_t count, Random& random) {
  std::vector<Dot> dots;
  dots.reserve(count);
  while (dots.size() < count) {
    double x = nextUnit(random) * CANVAS_WIDTH;
    double y = nextUnit(random) * CANVAS_HEIGHT;
    if (nextUnit(random) < density(picture, x, y)) dots.push_back({x, y, 0});
  }
  return dots;
}

// The picture sampled at pixel centres, for relaxation.
struct Raster {
  int width;
  int height;
  double pixelSize;
  std::vector<double> weight;
};

Raster rasterise(Picture picture, std::size_t count) {
  // About 60 pixels to a dot, enough for smooth centroids, and never coarser than the canvas unit.
  double pixels = std::max(CANVAS_WIDTH * CANVAS_HEIGHT, 60.0 * static_cast<double>(count));
  double pixelSize = std::sqrt(CANVAS_WIDTH * CANVAS_HEIGHT / pixels);
  Raster raster{static_cast<int>(std::ceil(CANVAS_WIDTH / pixelSize)),
                static_cast<int>(std::ceil(CANVAS_HEIGHT / pixelSize)),
                pixelSize,
                {}};
  raster.weight.resize(static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height));
  for (int j = 0; j < raster.height; ++j)
    for (int i = 0; i < raster.width; ++i)
      raster.weight[static_cast<std::size_t>(j) * static_cast<std::size_t>(raster.width) +
                    static_cast<std::size_t>(i)] =
          density(picture, (i + 0.5) * pixelSize, (j + 0.5) * pixelSize);
  return raster;
}

// Dots bucketed by square cells, for nearest-dot queries.
struct Buckets {
  int columns;
  int rows;
  double cellSize;
  std::vector<std::uint32_t> start; // per cell, into `members`; one extra entry ends the last cell
  std::vector<std::uint32_t> members;
};

int cellOf(double coordinate, double cellSize, int cells) {
  return std::clamp(static_cast<int>(coordinate / cellSize), 0, cells - 1);
}

Buckets bucketDots(const std::vector<Dot>& dots) {
  Buckets b;
  b.cellSize = std::sqrt(CANVAS_WIDTH * CANVAS_HEIGHT / static_cast<double>(dots.size()));
  b.columns = static_cast<int>(std::ceil(CANVAS_WIDTH / b.cellSize));
  b.rows = static_cast<int>(std::ceil(CANVAS_HEIGHT / b.cellSize));
  std::size_t cells = static_cast<std::size_t>(b.columns) * static_cast<std::size_t>(b.rows);
  std::vector<std::uint32_t> cellIndex(dots.size());
  b.start.assign(cells + 1, 0);
  for (std::size_t k = 0; k < dots.size(); ++k) {
    int column = cellOf(dots[k].x, b.cellSize, b.columns);
    int row = cellOf(dots[k].y, b.cellSize, b.rows);
    cellIndex[k] = static_cast<std::uint32_t>(row * b.columns + column);
    ++b.start[cellIndex[k] + 1];
  }
  std::partial_sum(b.start.begin(), b.start.end(), b.start.begin());
  std::vector<std::uint32_t> fill(b.start.begin(), b.start.end() - 1);
  b.members.resize(dots.size());
  for (std::size_t k = 0; k < dots.size(); ++k)
    b.members[fill[cellIndex[k]]++] = static_cast<std::uint32_t>(k);
  return b;
}

// Calls visit(dot) for every dot in the cells at Chebyshev distance `ring` from (column, row).
template <typename Visit> void visitRing(const Buckets& b, int column, int row, int ring, Visit visit) {
  for (int j = row - ring; j <= row + ring; ++j) {
    if (j < 0 || j >= b.rows) continue;
    const bool edgeRow = j == row - ring || j == row + ring;
    const int step = edgeRow ? 1 : 2 * ring;
    for (int i = column - ring; i <= column + ring; i += step) {
      if (i < 0 || i >= b.columns) continue;
      const std::size_t cell = static_cast<std::size_t>(j * b.columns + i);
      for (std::uint32_t m = b.start[cell]; m < b.start[cell + 1]; ++m) visit(b.members[m]);
    }
  }
}

// Searches rings of cells outwards; a dot in ring k + 1 is at least k cells away, so the search
// stops once the best distance found is no more than that.
std::uint32_t nearestDot(const Buckets& b, const std::vector<Dot>& dots, double x, double y) {
  const int column = cellOf(x, b.cellSize, b.columns);
  const int row = cellOf(y, b.cellSize, b.rows);
  double best = INFINITY;
  std::uint32_t bestDot = 0;
  const int maxRing = std::max(b.columns, b.rows);
  for (int ring = 0; ring <= maxRing; ++ring) {
    visitRing(b, column, row, ring, [&](std::uint32_t m) {
      const double dx = dots[m].x - x, dy = dots[m].y - y;
      const double d = dx * dx + dy * dy;
      if (d < best) {
        best = d;
        bestDot = m;
      }
    });
    const double reach = ring * b.cellSize;
    if (best <= reach * reach) break;
  }
  return bestDot;
}

// Weighted Lloyd relaxation: each dot moves to the darkness-weighted centroid of the pixels nearest
// to it, which evens out the spacing while keeping the density of the picture.
void relaxDots(std::vector<Dot>& dots, const Raster& raster, int steps) {
  std::vector<double> sumW(dots.size()), sumX(dots.size()), sumY(dots.size());
  for (int step = 0; step < steps; ++step) {
    const Buckets buckets = bucketDots(dots);
    std::fill(sumW.begin(), sumW.end(), 0.0);
    std::fill(sumX.begin(), sumX.end(), 0.0);
    std::fill(sumY.begin(), sumY.end(), 0.0);
    for (int j = 0; j < raster.height; ++j) {
      const double y = (j + 0.5) * raster.pixelSize;
      for (int i = 0; i < raster.width; ++i) {
        const double w = raster.weight[static_cast<std::size_t>(j) * static_cast<std::size_t>(raster.width) +
                                       static_cast<std::size_t>(i)];
        if (w <= 0) continue;
        const double x = (i + 0.5) * raster.pixelSize;
        const std::uint32_t k = nearestDot(buckets, dots, x, y);
        sumW[k] += w;
        sumX[k] += w * x;
        sumY[k] += w * y;
      }
    }
    for (std::size_t k = 0; k < dots.size(); ++k) {
      if (sumW[k] <= 0) continue;
      dots[k].x = sumX[k] / sumW[k];
      dots[k].y = sumY[k] / sumW[k];
    }
  }
}

// Radii grow with darkness; with many dots they shrink so that dark areas stay readable.
void setRadii(std::vector<Dot>& dots, Picture picture) {
  const double scale = std::clamp(std::sqrt(4000.0 / static_cast<double>(dots.size())), 0.1, 1.5);
  for (Dot& dot : dots) dot.r = scale * (0.3 + 1.3 * darkness(picture, dot.x, dot.y));
}

} // namespace

PictureDots stipplePicture(Picture picture, std::size_t count, std::uint64_t seed,
                           std::optional<int> relaxSteps) {
  Random random = seedRandom(seed);
  PictureDots result;
  result.dots = sampleDots(picture, count, random);
  result.steps = relaxSteps.value_or(count <= RELAX_LIMIT ? DEFAULT_RELAX_STEPS : 0);
  if (result.steps > 0) relaxDots(result.dots, rasterise(picture, count), result.steps);
  setRadii(result.dots, picture);
  return result;
}

} // namespace brenvik
