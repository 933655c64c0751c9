#pragma once
// Colour arithmetic shared by the separation and its measures: sRGB's encoding, linear light (where
// inks multiply and blurs average), and CIE Lab (D65 white), where distances follow what the eye sees.

#include <array>
#include <cmath>

namespace brenvik {

using LinearColour = std::array<double, 3>; // red, green, blue in linear light, 0 to 1

// sRGB's transfer function: an encoded value to linear light, and back.
inline double linearLight(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}
inline double encodedLight(double linear) {
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

struct Lab {
  double l, a, b;
};

inline Lab labOf(const LinearColour& colour) {
  const auto [red, green, blue] = colour;
  // Linear sRGB to XYZ, each over the D65 white's.
  const double x = (0.4124 * red + 0.3576 * green + 0.1805 * blue) / 0.95047;
  const double y = 0.2126 * red + 0.7152 * green + 0.0722 * blue;
  const double z = (0.0193 * red + 0.1192 * green + 0.9505 * blue) / 1.08883;
  auto f = [](double t) {
    constexpr double DELTA = 6.0 / 29;
    return t > DELTA * DELTA * DELTA ? std::cbrt(t) : t / (3 * DELTA * DELTA) + 4.0 / 29;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIE76: the straight distance in Lab.
inline double colourDifference(const Lab& p, const Lab& q) {
  return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

} // namespace brenvik
