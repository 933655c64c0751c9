#include "stipple/pen_coverage.hpp"

#include "math/colour_space.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace brenvik::stipple {

namespace {

// The share of the paper brenvik's +w drawing covers, by the spread r sqrt(rho), measured on evenly
// spaced dots of one radius, each toured by brenvik-tour and rendered at 2 and 4 pixels a spacing
// (the shares agree within 0.015 between those scales). Ribbons as long as the spacing cover about
// twice the spread until neighbours start to overlap; from a spread of 0.75 nothing is left blank.
struct Measured {
  double spread;
  double coverage;
};
constexpr Measured COVERAGE[] = {{0, 0},       {0.05, 0.1},   {0.1, 0.202},  {0.15, 0.301}, {0.2, 0.399},
                                 {0.25, 0.5},  {0.3, 0.605},  {0.35, 0.699}, {0.4, 0.785},  {0.45, 0.868},
                                 {0.5, 0.939}, {0.55, 0.972}, {0.6, 0.994},  {0.75, 1}};

// The darkest tenth of the inked pixels may ask for more than the dots can cover.
constexpr double BEYOND_REACH = 0.1;

// The spread of radius and density an amount gives, at a mean a^gamma of 1.
double spreadOfAmount(double amount, const InkScale& scale) {
  return (scale.smallest + (scale.largest - scale.smallest) * amount) * std::pow(amount, scale.gamma / 2);
}

double amountForSpread(double spread, const InkScale& scale) {
  if (spreadOfAmount(1, scale) <= spread) return 1;
  double low = 0, high = 1;
  for (int step = 0; step < 50; ++step) {
    const double middle = 0.5 * (low + high);
    (spreadOfAmount(middle, scale) < spread ? low : high) = middle;
  }
  return 0.5 * (low + high);
}

} // namespace

double spreadForCoverage(double coverage) {
  for (std::size_t k = 1; k < std::size(COVERAGE); ++k)
    if (coverage < COVERAGE[k].coverage)
      return COVERAGE[k - 1].spread + (coverage - COVERAGE[k - 1].coverage) /
                                          (COVERAGE[k].coverage - COVERAGE[k - 1].coverage) *
                                          (COVERAGE[k].spread - COVERAGE[k - 1].spread);
  return std::end(COVERAGE)[-1].spread;
}

std::vector<double> inkForCoverage(const std::vector<std::vector<std::uint64_t>>& histograms,
                                   const InkScale& scale) {
  // The spread each step asks for, its share taken as one pen takes darkness.
  std::vector<double> wanted(COVERAGE_STEPS + 1);
  for (std::size_t k = 0; k <= COVERAGE_STEPS; ++k) {
    const double share = 1 - encodedLight(1 - static_cast<double>(k) / COVERAGE_STEPS);
    wanted[k] = spreadForCoverage(std::pow(share, scale.gamma));
  }
  std::uint64_t inked = 0;
  for (const auto& histogram : histograms)
    for (std::size_t k = 1; k <= COVERAGE_STEPS; ++k) inked += histogram[k];
  std::size_t darkest = COVERAGE_STEPS;
  for (std::uint64_t seen = 0; darkest > 1; --darkest) {
    for (const auto& histogram : histograms) seen += histogram[darkest];
    if (static_cast<double>(seen) > BEYOND_REACH * static_cast<double>(inked)) break;
  }
  // Spreads scale with the density's square root alike everywhere, so giving the darkest the whole
  // amount fixes the others' by proportion, whatever the mean ink turns out to be.
  const double toFull = spreadOfAmount(1, scale) / wanted[darkest];
  std::vector<double> amount(COVERAGE_STEPS + 1, 0.0);
  for (std::size_t k = 1; k <= COVERAGE_STEPS; ++k) amount[k] = amountForSpread(wanted[k] * toFull, scale);
  return amount;
}

} // namespace brenvik::stipple
