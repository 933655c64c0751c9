#pragma once
// Points of a tour and the distances between them. The solver always works in exact Euclidean
// distance; an instance may add an integer metric of its own in which it reports the length.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace brenvik {

struct Point {
  double x;
  double y;
};

enum class Metric { euclidean, roundedEuclidean, ceilingEuclidean };

struct Instance {
  std::vector<Point> points;
  Metric metric = Metric::euclidean;
};

inline double distance(Point a, Point b) {
  double dx = a.x - b.x;
  double dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// The distance between points a and b of `points`.
inline double distance(const std::vector<Point>& points, std::int32_t a, std::int32_t b) {
  return distance(points[static_cast<std::size_t>(a)], points[static_cast<std::size_t>(b)]);
}

// The distance of one edge in the instance's own metric.
inline double metricDistance(Metric metric, Point a, Point b) {
  double d = distance(a, b);
  switch (metric) {
  case Metric::euclidean:
    return d;
  case Metric::roundedEuclidean:
    return std::floor(d + 0.5);
  case Metric::ceilingEuclidean:
    return std::ceil(d);
  }
  return d;
}

// The closed tour's length in the instance's metric; integer metrics are summed exactly.
double tourLength(const std::vector<Point>& points, Metric metric, const std::vector<std::int32_t>& order);

} // namespace brenvik
