#include "tour/geometry.hpp"

#include <cstddef>

namespace brenvik {

double tourLength(const std::vector<Point>& p, Metric metric, const std::vector<std::int32_t>& order) {
  if (order.size() < 2) return 0;
  if (metric == Metric::euclidean) {
    double sum = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
      std::size_t next = i + 1 == order.size() ? 0 : i + 1;
      sum += distance(p[static_cast<std::size_t>(order[i])], p[static_cast<std::size_t>(order[next])]);
    }
    return sum;
  }
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    std::size_t next = i + 1 == order.size() ? 0 : i + 1;
    sum += static_cast<std::int64_t>(metricDistance(metric, p[static_cast<std::size_t>(order[i])],
                                                    p[static_cast<std::size_t>(order[next])]));
  }
  return static_cast<double>(sum);
}

} // namespace brenvik
