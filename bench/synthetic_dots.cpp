#include "bench/synthetic_dots.hpp"

#include "math/random.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace brenvik::bench {

namespace {

constexpr double CANVAS_WIDTH = 600.0;
constexpr double CANVAS_HEIGHT = 450.0;

std::size_t gridColumns(std::size_t count) {
  return static_cast<std::size_t>(
      std::ceil(std::sqrt(static_cast<double>(count) * CANVAS_WIDTH / CANVAS_HEIGHT)));
}

// Values rounded to thousandths, as the dot file states them, so that the table holds what a scan reads.
double thousandths(double value) {
  return std::round(value * 1000.0) / 1000.0;
}

void appendFixed3(std::string& text, double value) {
  char digits[32];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 3).ptr);
}

} // namespace

std::vector<Position> syntheticDots(std::size_t count) {
  Random random = seedRandom(20261215);
  const std::size_t columns = gridColumns(count);
  const double cell = CANVAS_WIDTH / static_cast<double>(columns);
  std::vector<Position> dots(count);
  for (std::size_t k = 0; k < count; ++k) {
    const double column = static_cast<double>(k % columns);
    const double row = static_cast<double>(k / columns);
    dots[k] = {thousandths((column + nextUnit(random)) * cell), thousandths((row + nextUnit(random)) * cell),
               thousandths(0.3 + 1.3 * nextUnit(random))};
  }
  return dots;
}

std::string syntheticDotFile(const std::vector<Position>& dots) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"600\" height=\"450\" "
                     "viewBox=\"0 0 600 450\">\n";
  for (const Position& dot : dots) {
    text += "<circle cx=\"";
    appendFixed3(text, dot.x);
    text += "\" cy=\"";
    appendFixed3(text, dot.y);
    text += "\" r=\"";
    appendFixed3(text, dot.r);
    text += "\"/>\n";
  }
  text += "</svg>\n";
  return text;
}

bool fillTable(PositionTable& table, const std::vector<Position>& dots) {
  if (!createPositionTable(table)) return false;
  for (const Position& dot : dots) storePosition(table, dot.x, dot.y, dot.r);
  translateToMargin(table);
  return true;
}

TourOrder snakeTour(std::size_t count) {
  const std::size_t columns = gridColumns(count);
  TourOrder tour;
  for (std::size_t start = 0; start < count; start += columns) {
    const std::size_t end = std::min(start + columns, count);
    const bool backwards = (start / columns) % 2 == 1;
    for (std::size_t k = start; k < end; ++k)
      tour.index.push_back(static_cast<std::int32_t>(backwards ? end - 1 - (k - start) : k));
  }
  tour.n = static_cast<std::int64_t>(count);
  return tour;
}

std::vector<double> realisticValues(std::size_t count) {
  Random random = seedRandom(7);
  std::vector<double> values(count);
  for (std::size_t k = 0; k < count; ++k) {
    // Mostly canvas coordinates, every fourth a radius; after translation and ribbon arithmetic they
    // are no longer round thousandths.
    values[k] = k % 4 == 3 ? 0.05 + 1.6 * nextUnit(random) : 10.0 + 600.0 * nextUnit(random);
  }
  return values;
}

} // namespace brenvik::bench
