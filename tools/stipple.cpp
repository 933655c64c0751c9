// brenvik-stipple: draws a procedural grayscale picture as dots and writes the dot file that brenvik
// reads, and optionally a closed tour through the dots. Everything is deterministic: the same
// arguments give the same bytes on every run.

#include "format/whole_text.hpp"
#include "math/random.hpp"
#include "platform/replacement_file.hpp"
#include "platform/signals.hpp"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using brenvik::commitReplacement;
using brenvik::createReplacement;
using brenvik::parseWholeText;
using brenvik::Random;
using brenvik::ReplacementFile;
using brenvik::seedRandom;

constexpr double CANVAS_WIDTH = 600.0;
constexpr double CANVAS_HEIGHT = 450.0;
constexpr std::uint64_t DEFAULT_SEED = 20261215;

// Past this many dots relaxation costs more than it shows; the dots are then sampled only.
constexpr std::size_t RELAX_LIMIT = 20000;
constexpr int DEFAULT_RELAX_STEPS = 40;

// Tour untangling reverses stretches of an array, which grows with the square of the count; past
// this many dots the tour stays in plain curve order.
constexpr std::size_t UNTANGLE_LIMIT = 20000;
constexpr std::size_t NEIGHBOURS = 8;

enum class Picture { sphere, ramp };

struct Options {
  Picture picture = Picture::sphere;
  std::uint64_t seed = DEFAULT_SEED;
  std::optional<int> relaxSteps;
  std::size_t count = 0;
  std::string dotPath;
  std::string tourPath;
};

struct Dot {
  double x;
  double y;
  double r;
};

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

// Position along a Hilbert curve over a 65536 x 65536 grid laid on the canvas.
std::uint64_t hilbertIndex(double x, double y) {
  constexpr std::uint32_t side = 1u << 16;
  const double scale = (side - 1) / std::max(CANVAS_WIDTH, CANVAS_HEIGHT);
  std::uint32_t hx = static_cast<std::uint32_t>(std::clamp(x * scale, 0.0, side - 1.0));
  std::uint32_t hy = static_cast<std::uint32_t>(std::clamp(y * scale, 0.0, side - 1.0));
  std::uint64_t index = 0;
  for (std::uint32_t s = side / 2; s > 0; s /= 2) {
    const std::uint32_t rx = (hx & s) ? 1 : 0;
    const std::uint32_t ry = (hy & s) ? 1 : 0;
    index += static_cast<std::uint64_t>(s) * s * ((3 * rx) ^ ry);
    if (ry == 0) {
      if (rx == 1) {
        hx = side - 1 - hx;
        hy = side - 1 - hy;
      }
      std::swap(hx, hy);
    }
  }
  return index;
}

// The dots in Hilbert-curve order: neighbours on the curve are neighbours on the canvas, so the
// closed tour follows the picture instead of jumping about. The dot file keeps its sampling order.
std::vector<std::uint32_t> hilbertTour(const std::vector<Dot>& dots) {
  std::vector<std::uint64_t> keys(dots.size());
  for (std::size_t k = 0; k < dots.size(); ++k) keys[k] = hilbertIndex(dots[k].x, dots[k].y);
  std::vector<std::uint32_t> order(dots.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
  return order;
}

double distance(const Dot& a, const Dot& b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// The NEIGHBOURS nearest dots of every dot, nearest first, found by the same ring search.
std::vector<std::uint32_t> nearNeighbours(const std::vector<Dot>& dots) {
  const Buckets b = bucketDots(dots);
  std::vector<std::uint32_t> list(dots.size() * NEIGHBOURS);
  std::vector<std::pair<double, std::uint32_t>> found;
  const int maxRing = std::max(b.columns, b.rows);
  for (std::size_t k = 0; k < dots.size(); ++k) {
    found.clear();
    const int column = cellOf(dots[k].x, b.cellSize, b.columns);
    const int row = cellOf(dots[k].y, b.cellSize, b.rows);
    for (int ring = 0; ring <= maxRing; ++ring) {
      visitRing(b, column, row, ring, [&](std::uint32_t m) {
        const double dx = dots[m].x - dots[k].x, dy = dots[m].y - dots[k].y;
        if (m != k) found.emplace_back(dx * dx + dy * dy, m);
      });
      if (found.size() < NEIGHBOURS) continue;
      std::partial_sort(found.begin(), found.begin() + NEIGHBOURS, found.end());
      found.resize(NEIGHBOURS);
      const double reach = ring * b.cellSize;
      if (found.back().first <= reach * reach) break;
    }
    for (std::size_t q = 0; q < NEIGHBOURS; ++q) list[k * NEIGHBOURS + q] = found[q].second;
  }
  return list;
}

// Reverses the stretch of the closed tour from position `from` forwards to `to`. Reversing the rest
// instead gives the same closed tour, so the shorter of the two is turned.
void reverseStretch(std::vector<std::uint32_t>& tour, std::vector<std::uint32_t>& place, std::size_t from,
                    std::size_t to) {
  const std::size_t n = tour.size();
  std::size_t length = (to + n - from) % n + 1;
  if (2 * length > n) {
    const std::size_t restFrom = (to + 1) % n;
    to = (from + n - 1) % n;
    from = restFrom;
    length = n - length;
  }
  for (std::size_t s = 0; s < length / 2; ++s) {
    std::swap(tour[from], tour[to]);
    place[tour[from]] = static_cast<std::uint32_t>(from);
    place[tour[to]] = static_cast<std::uint32_t>(to);
    from = (from + 1) % n;
    to = (to + n - 1) % n;
  }
}

// 2-opt over near neighbours: replaces two tour edges by two shorter ones until no such pair is left.
// It untangles the crossings and long hops of the curve order, which show in a drawing.
void untangleTour(std::vector<std::uint32_t>& tour, const std::vector<Dot>& dots) {
  const std::size_t n = tour.size();
  if (n <= NEIGHBOURS + 1) return;
  const std::vector<std::uint32_t> neighbours = nearNeighbours(dots);
  std::vector<std::uint32_t> place(n);
  for (std::size_t i = 0; i < n; ++i) place[tour[i]] = static_cast<std::uint32_t>(i);
  std::vector<std::uint32_t> pending(tour.rbegin(), tour.rend());
  std::vector<char> isPending(n, 1);
  auto revisit = [&](std::uint32_t dot) {
    if (!isPending[dot]) pending.push_back(dot);
    isPending[dot] = 1;
  };
  while (!pending.empty()) {
    const std::uint32_t a = pending.back();
    pending.pop_back();
    isPending[a] = 0;
    for (int forward = 1; forward >= 0; --forward) {
      const std::size_t i = place[a];
      const std::uint32_t b = tour[forward ? (i + 1) % n : (i + n - 1) % n];
      const double ab = distance(dots[a], dots[b]);
      bool improved = false;
      for (std::size_t q = 0; q < NEIGHBOURS && !improved; ++q) {
        const std::uint32_t c = neighbours[a * NEIGHBOURS + q];
        const double ac = distance(dots[a], dots[c]);
        if (ac >= ab) break;
        const std::size_t j = place[c];
        const std::uint32_t d = tour[forward ? (j + 1) % n : (j + n - 1) % n];
        if (c == b || d == a) continue;
        if (ac + distance(dots[b], dots[d]) >= ab + distance(dots[c], dots[d]) - 1e-9) continue;
        // a-b and c-d become a-c and b-d.
        if (forward)
          reverseStretch(tour, place, (i + 1) % n, j);
        else
          reverseStretch(tour, place, i, (j + n - 1) % n);
        for (std::uint32_t dot : {a, b, c, d}) revisit(dot);
        improved = true;
      }
      if (improved) break;
    }
  }
}

void appendFixed(std::string& text, double value, int decimals) {
  char digits[32];
  auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  text.append(digits, result.ptr);
}

void appendUnsigned(std::string& text, std::uint64_t value) {
  char digits[24];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// One element per line, coordinates and radius as plain decimals: the layout brenvik reads.
std::string dotDocument(const std::vector<Dot>& dots) {
  std::string text;
  text.reserve(64 * dots.size() + 256);
  text += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  text += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
  appendUnsigned(text, static_cast<std::uint64_t>(CANVAS_WIDTH));
  text += "\" height=\"";
  appendUnsigned(text, static_cast<std::uint64_t>(CANVAS_HEIGHT));
  text += "\" viewBox=\"0 0 ";
  appendUnsigned(text, static_cast<std::uint64_t>(CANVAS_WIDTH));
  text += ' ';
  appendUnsigned(text, static_cast<std::uint64_t>(CANVAS_HEIGHT));
  text += "\">\n";
  for (const Dot& dot : dots) {
    text += "<circle cx=\"";
    appendFixed(text, dot.x, 3);
    text += "\" cy=\"";
    appendFixed(text, dot.y, 3);
    text += "\" r=\"";
    appendFixed(text, dot.r, 3);
    text += "\"/>\n";
  }
  text += "</svg>\n";
  return text;
}

std::string tourDocument(const std::vector<std::uint32_t>& tour) {
  std::string text;
  text.reserve(8 * tour.size());
  for (std::uint32_t index : tour) {
    appendUnsigned(text, index);
    text += '\n';
  }
  return text;
}

// Whole or not at all: an earlier file of the name stays until the new one is complete.
bool writeFile(const std::string& path, const std::string& text) {
  ReplacementFile file;
  if (!createReplacement(file, path)) return false;
  for (std::size_t done = 0; done < text.size();) {
    ssize_t written = ::write(file.fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return commitReplacement(file);
}

void printUsage() {
  std::fputs("usage: brenvik-stipple [--picture sphere|ramp] [--seed N] [--relax STEPS] COUNT DOTS.svg "
             "[TOUR.cyc]\n",
             stderr);
}

std::optional<Options> parseArguments(int argc, char** argv) {
  Options options;
  std::vector<std::string_view> positional;
  for (int a = 1; a < argc; ++a) {
    std::string_view arg = argv[a];
    bool takesValue = arg == "--picture" || arg == "--seed" || arg == "--relax";
    if (takesValue && a + 1 >= argc) return std::nullopt;
    if (arg == "--picture") {
      std::string_view name = argv[++a];
      if (name == "sphere")
        options.picture = Picture::sphere;
      else if (name == "ramp")
        options.picture = Picture::ramp;
      else
        return std::nullopt;
    } else if (arg == "--seed") {
      if (!parseWholeText(argv[++a], options.seed)) return std::nullopt;
    } else if (arg == "--relax") {
      int steps = 0;
      if (!parseWholeText(argv[++a], steps) || steps < 0) return std::nullopt;
      options.relaxSteps = steps;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return std::nullopt;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() < 2 || positional.size() > 3) return std::nullopt;
  if (!parseWholeText(positional[0], options.count) || options.count == 0 || options.count > UINT32_MAX)
    return std::nullopt;
  options.dotPath = positional[1];
  if (positional.size() == 3) options.tourPath = positional[2];
  return options;
}

} // namespace

int main(int argc, char** argv) {
  brenvik::installInterruptHandlers();
  std::optional<Options> options = parseArguments(argc, argv);
  if (!options) {
    printUsage();
    return 2;
  }
  Random random = seedRandom(options->seed);
  std::vector<Dot> dots = sampleDots(options->picture, options->count, random);
  const int steps = options->relaxSteps.value_or(options->count <= RELAX_LIMIT ? DEFAULT_RELAX_STEPS : 0);
  if (steps > 0) relaxDots(dots, rasterise(options->picture, options->count), steps);
  setRadii(dots, options->picture);

  if (!writeFile(options->dotPath, dotDocument(dots))) {
    std::fputs("brenvik-stipple: cannot write the dot file\n", stderr);
    return 1;
  }
  if (options->tourPath.empty()) return 0;
  std::vector<std::uint32_t> tour = hilbertTour(dots);
  if (options->count <= UNTANGLE_LIMIT) untangleTour(tour, dots);
  if (!writeFile(options->tourPath, tourDocument(tour))) {
    std::fputs("brenvik-stipple: cannot write the tour file\n", stderr);
    return 1;
  }
  return 0;
}
