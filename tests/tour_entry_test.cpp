// The grammar of a tour entry, once for every program that reads tours: brenvik draws a tour whose
// entries read this way, and brenvik-tour --check reads them the same way.

#include "drawing/tour_entry.hpp"

#include <gtest/gtest.h>

#include <string>

namespace brenvik {
namespace {

TEST(ParseTourEntry, ReadsLikeAtoiButNeverWraps) {
  struct Case {
    std::string text;
    std::int64_t value;
  };
  const Case cases[] = {
      {"17", 17},
      {"17\n", 17},
      {"17   \n", 17},
      {"17\r\n", 17},
      {"17 \r\n", 17},
      {"  \t42\r", 42},
      {"\v\f7", 7},
      {"+5", 5},
      {"-3", -3},
      {"-0", 0},
      {"", 0},
      {"\n", 0},
      {"abc", 0},
      {"12abc", 12},
      {"1 2", 1},
      {"1.9", 1},
      {"- 4", 0},
      {"+-4", 0},
      {"007", 7},
      {"4294967296", 4294967296},
      {"99999999999999999999999", std::int64_t{1} << 40},
      {"-99999999999999999999999", -(std::int64_t{1} << 40)},
  };
  for (const Case& c : cases) EXPECT_EQ(parseTourEntry(c.text), c.value) << c.text;
}

} // namespace
} // namespace brenvik
