#include "format/decimal_reader.hpp"

#include "format/whole_text.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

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
  // Only digits and one full stop are left, so the whole-text reader takes them; a value out of range
  // leaves 0.
  double value = 0;
  parseWholeText(std::string_view(text.data(), static_cast<std::size_t>(length)), value);
  return value;
}

} // namespace brenvik
