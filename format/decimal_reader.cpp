#include "format/decimal_reader.hpp"

#include <charconv>
#include <cstdint>

namespace brenvik {

namespace {

constexpr double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t EXACT_LIMIT = std::uint64_t{1} << 53;

} // namespace

double readDecimal(std::string_view text) {
  // Most values have few digits: an integer below 2^53 divided by a power of ten up to 10^22 is one
  // correctly rounded division of two exact doubles. Anything longer takes the library's exact reader.
  const char* p = text.data();
  const char* const end = p + text.size();
  const char* point = nullptr;
  std::uint64_t digits = 0;
  for (; p < end; ++p) {
    unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit < 10) {
      digits = digits * 10 + digit;
    } else if (*p == '.' && !point) {
      point = p;
    } else {
      break;
    }
  }
  const auto length = p - text.data();
  const auto digitCount = length - (point != nullptr);
  if (digitCount == 0) return 0;
  const auto fractionDigits = point ? p - point - 1 : 0;
  if (digitCount <= 19 && digits < EXACT_LIMIT && fractionDigits <= 22)
    return static_cast<double>(digits) / POWERS_OF_TEN[fractionDigits];
  double value = 0;
  std::from_chars(text.data(), p, value);
  return value;
}

} // namespace brenvik
