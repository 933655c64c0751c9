#include "tour/tour_check.hpp"

#include <gtest/gtest.h>

namespace brenvik {
namespace {

TEST(TourCheck, AcceptsOnlyAPermutation) {
  struct Case {
    const char* text;
    std::size_t dots;
    bool permutation;
    const char* problem;
  };
  const Case cases[] = {
      {"0\n1\n2\n", 3, true, ""},
      {"2\n0\n1", 3, true, ""},
      {"", 0, true, ""},
      {"0\n1\n", 3, false, "2 lines for 3 dots"},
      {"0\n1\n1\n", 3, false, "dot 1 appears twice"},
      {"0\n1\n3\n", 3, false, "line 3 names dot 3 of 3"},
      {"0\n-1\n2\n", 3, false, "line 2 is not a dot index"},
      {"0\n\n1\n", 2, false, "line 2 is not a dot index"},
      {"0 \n1\n", 2, false, "line 1 is not a dot index"},
  };
  for (const Case& c : cases) {
    TourCheck check = checkTourText(c.text, c.dots);
    EXPECT_EQ(check.permutation, c.permutation) << c.text;
    EXPECT_EQ(check.problem, c.problem) << c.text;
  }
}

} // namespace
} // namespace brenvik
