#pragma once
// Exact, locale-free reading of decimal text.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brenvik {

inline constexpr double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// digits / 10^fractionDigits, correctly rounded: exact when digits < 2^53 and fractionDigits <= 22, as
// one correctly rounded division of two exact doubles.
inline double exactQuotient(std::uint64_t digits, std::ptrdiff_t fractionDigits) {
  return static_cast<double>(digits) / POWERS_OF_TEN[fractionDigits];
}

// The longest prefix of `text` that forms an unsigned decimal number (digits with at most one full
// stop), correctly rounded to the nearest double; 0 when there is none ("" and "." read as 0).
double readDecimal(std::string_view text);

} // namespace brenvik
