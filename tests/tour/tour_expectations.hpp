#pragma once
// What every tour the solver hands back must be: a permutation of the points, without crossings.

#include "tour/crossings.hpp"
#include "tour/geometry.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace brenvik {

inline ::testing::AssertionResult isPermutation(const std::vector<std::int32_t>& order, std::size_t n) {
  if (order.size() != n)
    return ::testing::AssertionFailure() << order.size() << " entries for " << n << " points";
  std::vector<bool> seen(n, false);
  for (std::int32_t v : order) {
    if (v < 0 || static_cast<std::size_t>(v) >= n || seen[static_cast<std::size_t>(v)])
      return ::testing::AssertionFailure() << "entry " << v << " out of range or repeated";
    seen[static_cast<std::size_t>(v)] = true;
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult isUncrossedTour(const std::vector<Point>& points,
                                                  const std::vector<std::int32_t>& order) {
  if (auto permutation = isPermutation(order, points.size()); !permutation) return permutation;
  std::vector<EdgePair> conflicts = findConflicts(points, order, 10);
  if (!conflicts.empty())
    return ::testing::AssertionFailure() << conflicts.size() << "+ crossings, first between edges "
                                         << conflicts[0].first << " and " << conflicts[0].second;
  return ::testing::AssertionSuccess();
}

} // namespace brenvik
