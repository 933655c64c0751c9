#include "stipple/pen_stippler.hpp"

#include "stipple/pen_coverage.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace brenvik::stipple {

namespace {

// One pixel's colour after the levels and the inversion, as the separation takes it.
void tonedPixel(const ColourImage& image, std::size_t pixel, const ToneOptions& tone, float* rgb) {
  const double span = std::max(tone.white - tone.black, 1e-9);
  for (std::size_t c = 0; c < 3; ++c) {
    const double level = std::clamp((255.0 * image.rgb[3 * pixel + c] - tone.black) / span, 0.0, 1.0);
    rgb[c] = static_cast<float>(tone.invert ? 1.0 - level : level);
  }
}

std::size_t stepOf(float coverage) {
  return static_cast<std::size_t>(std::lround(std::clamp(coverage, 0.0f, 1.0f) * COVERAGE_STEPS));
}

// `total` dots in proportion to `mass`, by largest remainders, so that they add up exactly. Without
// any mass they all go to `blank`: a photograph that asks for no ink gets the even spread one pen
// gives a blank image.
std::vector<std::size_t> shareCount(std::size_t total, const std::vector<double>& mass, std::size_t blank) {
  const double sum = std::accumulate(mass.begin(), mass.end(), 0.0);
  std::vector<std::size_t> count(mass.size(), 0);
  if (sum <= 0) {
    count[blank] = total;
    return count;
  }
  std::vector<double> remainder(mass.size());
  std::size_t given = 0;
  for (std::size_t i = 0; i < mass.size(); ++i) {
    const double exact = static_cast<double>(total) * mass[i] / sum;
    count[i] = static_cast<std::size_t>(exact);
    remainder[i] = exact - static_cast<double>(count[i]);
    given += count[i];
  }
  std::vector<std::size_t> order(mass.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return remainder[a] > remainder[b]; });
  for (std::size_t k = 0; given < total; ++k, ++given) ++count[order[k]];
  return count;
}

// The pen that darkens the paper most.
std::size_t darkestPen(const Separation& separation) {
  std::size_t darkest = 0;
  auto light = [&](std::size_t i) {
    const LinearColour& pen = separation.pens[i];
    return luminance(static_cast<float>(pen[0]), static_cast<float>(pen[1]), static_cast<float>(pen[2]));
  };
  for (std::size_t i = 1; i < separation.pens.size(); ++i)
    if (light(i) < light(darkest)) darkest = i;
  return darkest;
}

} // namespace

PenPlan planPens(const ColourImage& image, const PenSet& pens, const StippleSettings& settings) {
  const std::size_t n = pens.pens.size();
  const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  const Separation separation = separationFor(pens);
  PenPlan plan;
  plan.table = separationTable(separation);
  float rgb[3];
  std::vector<float> shares(n);
  std::vector<std::vector<std::uint64_t>> histograms(n, std::vector<std::uint64_t>(COVERAGE_STEPS + 1, 0));
  for (std::size_t p = 0; p < pixels; ++p) {
    tonedPixel(image, p, settings.tone, rgb);
    lookUpShares(plan.table, rgb, shares.data());
    for (std::size_t i = 0; i < n; ++i) ++histograms[i][stepOf(shares[i])];
  }

  const OutputFrame frame = outputFrame(image.width, image.height, settings);
  plan.radii = radiiFor(frame, settings);
  const double spacing = std::sqrt(frame.width * frame.height / static_cast<double>(settings.count));
  plan.amount = inkForCoverage(
      histograms, {plan.radii.smallest / spacing, plan.radii.largest / spacing, settings.tone.gamma});

  std::vector<double> mass(n, 0.0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 1; k <= COVERAGE_STEPS; ++k)
      mass[i] += static_cast<double>(histograms[i][k]) * std::pow(plan.amount[k], settings.tone.gamma);
  plan.counts = shareCount(settings.count, mass, darkestPen(separation));
  return plan;
}

GreyImage penShare(const ColourImage& image, const PenPlan& plan, const ToneOptions& tone, std::size_t pen) {
  const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  GreyImage share{image.width, image.height, std::vector<float>(pixels)};
  float rgb[3];
  std::vector<float> shares(plan.table.pens);
  for (std::size_t p = 0; p < pixels; ++p) {
    tonedPixel(image, p, tone, rgb);
    lookUpShares(plan.table, rgb, shares.data());
    share.lightness[p] = static_cast<float>(1 - plan.amount[stepOf(shares[pen])]);
  }
  return share;
}

std::vector<Stippling> stipplePens(const ColourImage& image, const PenSet& pens,
                                   const StippleSettings& settings, const PenProgress& progress) {
  const PenPlan plan = planPens(image, pens, settings);
  const OutputFrame frame = outputFrame(image.width, image.height, settings);
  std::vector<Stippling> result;
  for (std::size_t i = 0; i < pens.pens.size(); ++i) {
    const std::size_t count = plan.counts[i];
    if (count == 0) {
      result.push_back({{}, frame.width, frame.height, 0});
      continue;
    }
    StippleSettings pen = settings;
    pen.count = count;
    pen.tone = {settings.tone.gamma, 0, 255, false};
    pen.smallestRadius = plan.radii.smallest;
    pen.largestRadius = plan.radii.largest;
    pen.relax.seconds =
        settings.relax.seconds * static_cast<double>(count) / static_cast<double>(settings.count);
    StippleProgress penProgress;
    if (progress) penProgress = [&](const StippleStep& step) { progress(i, step); };
    result.push_back(stippleImage(penShare(image, plan, settings.tone, i), pen, penProgress));
  }
  return result;
}

} // namespace brenvik::stipple
