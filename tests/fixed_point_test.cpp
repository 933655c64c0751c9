#include "format/fixed_point.hpp"

#include <gtest/gtest.h>

namespace brenvik {
TEST(FixedPoint, Placeholder) {}
} // namespace brenvik
