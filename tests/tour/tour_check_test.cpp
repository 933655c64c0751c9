#include "tour/tour_check.hpp"

#include <gtest/gtest.h>

#include <string>

namespace brenvik {
namespace {

// --check reads a tour as brenvik draws it (tests/tour_entry_test pins the entry grammar), then asks
// whether it visits every dot once.
TEST(TourCheck, ReadsAsBrenvikDrawsAndAcceptsOnlyAPermutation) {
  struct Case {
    std::string text;
    std::int32_t dots;
    TourVerdict verdict;
    const char* problem;
  };
  const Case cases[] = {
      {"0\n1\n2\n", 3, TourVerdict::permutation, ""},
      {"2\n0\n1", 3, TourVerdict::permutation, ""},
      {"", 0, TourVerdict::permutation, ""},
      {"0\r\n1\r\n2\r\n", 3, TourVerdict::permutation, ""},
      {"0 \n 1\n+2\t\n", 3, TourVerdict::permutation, ""},
      {"1\n\n2\n", 3, TourVerdict::permutation, ""}, // an empty line is dot 0
      {std::string(126, ' ') + "1\n0\n", 2, TourVerdict::notATour, "3 entries for 2 dots"},
      {"0\n1\n", 3, TourVerdict::notATour, "2 entries for 3 dots"},
      {"3\n0\n1\n2\n", 3, TourVerdict::notATour, "4 entries for 3 dots"},
      {"0\n1\n3\n", 3, TourVerdict::notATour, "line 3 names no dot"},
      {"0\n-1\n2\n", 3, TourVerdict::notATour, "line 2 names no dot"},
      {"0\n1\n1\n", 3, TourVerdict::notATour, "dot 1 appears twice"},
      {"0\nzero\n", 2, TourVerdict::notATour, "dot 0 appears twice"},
  };
  for (const Case& c : cases) {
    PieceReader reader;
    openPieceMemory(reader, c.text);
    TourCheck check = checkTour(reader, c.dots);
    EXPECT_EQ(check.verdict, c.verdict) << c.text;
    EXPECT_EQ(check.problem, c.problem) << c.text;
    if (c.verdict == TourVerdict::permutation) {
      EXPECT_EQ(check.order.size(), static_cast<std::size_t>(c.dots)) << c.text;
    }
  }
}

} // namespace
} // namespace brenvik
