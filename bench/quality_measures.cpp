#include "bench/quality_measures.hpp"

#include "math/colour_space.hpp"
#include "stipple/dot_grid.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brenvik::stipple {

namespace {

struct Field {
  std::int32_t width;
  std::int32_t height;
  std::vector<double> values;
  double& at(std::int32_t i, std::int32_t j) {
    return values[static_cast<std::size_t>(j) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(i)];
  }
};

// Separable Gaussian blur; the kernel is renormalised where it leaves the field.
Field blur(const Field& field, double sigma) {
  const auto radius = static_cast<std::int32_t>(std::ceil(3 * sigma));
  std::vector<double> kernel(static_cast<std::size_t>(2 * radius + 1));
  for (std::int32_t k = -radius; k <= radius; ++k)
    kernel[static_cast<std::size_t>(k + radius)] = std::exp(-0.5 * k * k / (sigma * sigma));
  Field across = field, result = field;
  for (int pass = 0; pass < 2; ++pass) {
    const Field& from = pass == 0 ? field : across;
    Field& to = pass == 0 ? across : result;
    for (std::int32_t j = 0; j < field.height; ++j) {
      for (std::int32_t i = 0; i < field.width; ++i) {
        double sum = 0, weight = 0;
        for (std::int32_t k = -radius; k <= radius; ++k) {
          const std::int32_t x = pass == 0 ? i + k : i, y = pass == 0 ? j : j + k;
          if (x < 0 || y < 0 || x >= field.width || y >= field.height) continue;
          const double w = kernel[static_cast<std::size_t>(k + radius)];
          sum += w * from.values[static_cast<std::size_t>(y) * static_cast<std::size_t>(field.width) +
                                 static_cast<std::size_t>(x)];
          weight += w;
        }
        to.at(i, j) = sum / weight;
      }
    }
  }
  return result;
}

// One channel of a colour image in linear light.
Field linearChannel(const ColourImage& image, std::size_t channel) {
  Field field{image.width, image.height, std::vector<double>(image.rgb.size() / 3)};
  for (std::size_t p = 0; p < field.values.size(); ++p)
    field.values[p] = linearLight(image.rgb[3 * p + channel]);
  return field;
}

} // namespace

Quality measureQuality(const GreyImage& image, const ToneOptions& tone, const std::vector<Position>& dots) {
  Quality quality;
  const std::vector<float> darkness = darknessOf(image, tone);
  const std::int32_t width = image.width, height = image.height;
  const auto pixels = static_cast<double>(width) * static_cast<double>(height);
  const auto count = static_cast<double>(dots.size());
  Field density{width, height, std::vector<double>(darkness.size())};
  double mass = 0;
  for (std::size_t p = 0; p < darkness.size(); ++p) {
    density.values[p] = std::pow(static_cast<double>(darkness[p]), tone.gamma);
    mass += density.values[p];
  }
  if (mass <= 0) return quality;
  for (double& value : density.values) value *= count / mass; // dots per pixel
  Field found{width, height, std::vector<double>(darkness.size(), 0.0)};
  for (const Position& dot : dots) {
    const auto i = std::clamp(static_cast<std::int32_t>(dot.x), 0, width - 1);
    const auto j = std::clamp(static_cast<std::int32_t>(dot.y), 0, height - 1);
    found.at(i, j) += 1;
  }
  const double spacing = std::sqrt(pixels / count);
  const double sigma = 2 * spacing;
  const Field wanted = blur(density, sigma), got = blur(found, sigma);
  const auto border = static_cast<std::int32_t>(std::ceil(2 * sigma));
  double squares = 0, sum = 0, n = 0;
  for (std::int32_t j = border; j < height - border; ++j) {
    for (std::int32_t i = border; i < width - border; ++i) {
      const double difference = got.values[static_cast<std::size_t>(j) * static_cast<std::size_t>(width) +
                                           static_cast<std::size_t>(i)] -
                                wanted.values[static_cast<std::size_t>(j) * static_cast<std::size_t>(width) +
                                              static_cast<std::size_t>(i)];
      squares += difference * difference;
      sum += wanted.values[static_cast<std::size_t>(j) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(i)];
      n += 1;
    }
  }
  if (n > 0 && sum > 0) quality.toneError = std::sqrt(squares / n) / (sum / n);

  // Spacing, for the dots away from the border, against the density blurred over about one spacing.
  const Field local = blur(density, spacing);
  const PointGrid grid = bucketDots(dots, width, height);
  std::vector<double> ratios;
  for (std::size_t k = 0; k < dots.size(); ++k) {
    const Position& dot = dots[k];
    if (dot.x < border || dot.y < border || dot.x >= width - border || dot.y >= height - border) continue;
    const double best = nearestDot(grid, dots, dot.x, dot.y, static_cast<std::uint32_t>(k)).squaredDistance;
    const double rho = local.values[static_cast<std::size_t>(dot.y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(dot.x)];
    if (rho <= 0 || !std::isfinite(best)) continue;
    const double hexagonal = std::sqrt(2 / (std::sqrt(3.0) * rho));
    ratios.push_back(std::sqrt(best) / hexagonal);
  }
  if (!ratios.empty()) {
    double total = 0, squared = 0;
    for (double r : ratios) {
      total += r;
      squared += r * r;
    }
    const auto size = static_cast<double>(ratios.size());
    quality.spacingMean = total / size;
    quality.spacingVariation =
        std::sqrt(std::max(0.0, squared / size - quality.spacingMean * quality.spacingMean)) /
        quality.spacingMean;
    const std::size_t at = static_cast<std::size_t>(0.001 * size);
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(at), ratios.end());
    quality.spacingLowest = ratios[at];
  }

  std::array<double, 10> shareMass{}, dotCount{};
  auto decileOf = [](double dark) { return std::clamp(static_cast<int>(dark * 10), 0, 9); };
  for (std::size_t p = 0; p < darkness.size(); ++p)
    shareMass[static_cast<std::size_t>(decileOf(darkness[p]))] += density.values[p];
  for (const Position& dot : dots) {
    const auto i = std::clamp(static_cast<std::int32_t>(dot.x), 0, width - 1);
    const auto j = std::clamp(static_cast<std::int32_t>(dot.y), 0, height - 1);
    dotCount[static_cast<std::size_t>(
        decileOf(darkness[static_cast<std::size_t>(j) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(i)]))] += 1;
  }
  for (std::size_t d = 0; d < 10; ++d) {
    quality.decileShare[d] = shareMass[d] / count;
    quality.decileRatio[d] = shareMass[d] > 0 ? dotCount[d] / shareMass[d] : 0;
  }
  return quality;
}

DrawingTone compareDrawing(const GreyImage& photograph, const GreyImage& drawing, double sigma) {
  DrawingTone tone;
  if (photograph.width != drawing.width || photograph.height != drawing.height) return tone;
  const std::vector<float> darkPhoto = darknessOf(photograph, {}), darkDrawing = darknessOf(drawing, {});
  const Field a = blur(
      {photograph.width, photograph.height, std::vector<double>(darkPhoto.begin(), darkPhoto.end())}, sigma);
  const Field b = blur(
      {drawing.width, drawing.height, std::vector<double>(darkDrawing.begin(), darkDrawing.end())}, sigma);
  const auto border = static_cast<std::int32_t>(std::ceil(2 * sigma));
  double n = 0, sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  for (std::int32_t j = border; j < photograph.height - border; ++j) {
    for (std::int32_t i = border; i < photograph.width - border; ++i) {
      const std::size_t p = static_cast<std::size_t>(j) * static_cast<std::size_t>(photograph.width) +
                            static_cast<std::size_t>(i);
      n += 1;
      sa += a.values[p];
      sb += b.values[p];
      saa += a.values[p] * a.values[p];
      sbb += b.values[p] * b.values[p];
      sab += a.values[p] * b.values[p];
    }
  }
  if (n == 0 || sbb == 0 || sa == 0) return tone;
  const double covariance = sab / n - sa / n * sb / n;
  const double spreadA = std::sqrt(std::max(0.0, saa / n - sa / n * sa / n));
  const double spreadB = std::sqrt(std::max(0.0, sbb / n - sb / n * sb / n));
  tone.correlation = spreadA > 0 && spreadB > 0 ? covariance / (spreadA * spreadB) : 0;
  const double scale = sab / sbb; // least squares of photograph = scale x drawing
  tone.error = std::sqrt(std::max(0.0, saa - 2 * scale * sab + scale * scale * sbb) / n) / (sa / n);
  return tone;
}

ColourDifference compareColours(const ColourImage& photograph, const ColourImage& drawing, double sigma) {
  ColourDifference difference;
  if (photograph.width != drawing.width || photograph.height != drawing.height || photograph.rgb.empty())
    return difference;
  Field a[3], b[3];
  for (std::size_t c = 0; c < 3; ++c) {
    a[c] = blur(linearChannel(photograph, c), sigma);
    b[c] = blur(linearChannel(drawing, c), sigma);
  }
  const std::size_t pixels = a[0].values.size();
  for (std::size_t p = 0; p < pixels; ++p) {
    const Lab x = labOf({a[0].values[p], a[1].values[p], a[2].values[p]});
    const Lab y = labOf({b[0].values[p], b[1].values[p], b[2].values[p]});
    difference.mean += colourDifference(x, y);
    difference.lightness += std::abs(x.l - y.l);
    difference.chroma += std::hypot(x.a - y.a, x.b - y.b);
  }
  difference.mean /= static_cast<double>(pixels);
  difference.lightness /= static_cast<double>(pixels);
  difference.chroma /= static_cast<double>(pixels);
  return difference;
}

} // namespace brenvik::stipple
