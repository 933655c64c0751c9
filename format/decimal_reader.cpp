#include "format/decimal_reader.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace brenvik {

namespace {

constexpr std::uint64_t EXACT_LIMIT = std::uint64_t{1} << 53;

} // namespace

double readDecimal(std::string_view text) {
  // Most values have few digits and are one exact quotient; anything longer takes the library's reader.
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
    return exactQuotient(digits, fractionDigits);
#if defined(__cpp_lib_to_chars)
  double value = 0;
  std::from_chars(text.data(), p, value);
  return value;
#else
  // A library without floating-point from_chars (WebAssembly's): its C library's strtod rounds
  // correctly, and the text is only digits and one full stop. An overflow leaves 0, as from_chars does.
  const double value = std::strtod(std::string(text.data(), p).c_str(), nullptr);
  return std::isinf(value) ? 0 : value;
#endif
}

} // namespace brenvik
