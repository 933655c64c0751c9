#include "format/decimal_reader.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <string>

namespace brenvik {
namespace {

double libraryReading(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

TEST(ReadDecimal, KnownValues) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"", 0},
                        {".", 0},
                        {"..5", 0},
                        {"12.5", 12.5},
                        {".5", 0.5},
                        {"5.", 5},
                        {"1.2.3", 1.2},
                        {"007", 7},
                        {"0.1", 0.1},
                        {"123.456", 123.456},
                        {"9007199254740993", 9007199254740992.0},
                        {"1x", 1}};
  for (const Case& c : cases) EXPECT_EQ(readDecimal(c.text), c.value) << c.text;
}

// Digits and full stops in every mix and length up to the scanner's 199, read exactly as the library does.
TEST(ReadDecimal, MatchesTheLibraryOnRandomText) {
  std::mt19937 random(99);
  for (int i = 0; i < 300000; ++i) {
    std::size_t length = random() % 4 == 0 ? random() % 200 : random() % 24;
    std::string text;
    for (std::size_t k = 0; k < length; ++k)
      text += random() % 12 == 0 ? '.' : static_cast<char>('0' + random() % 10);
    ASSERT_EQ(readDecimal(text), libraryReading(text)) << text;
  }
}

} // namespace
} // namespace brenvik
