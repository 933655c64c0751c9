#include "format/fixed_point.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace brenvik {

namespace {

constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char* writeUnsigned(char* out, std::uint64_t value) {
  char digits[20];
  char* p = digits + sizeof digits;
  while (value >= 100) {
    std::uint64_t pair = value % 100;
    value /= 100;
    p -= 2;
    std::memcpy(p, DIGIT_PAIRS + 2 * pair, 2);
  }
  if (value >= 10) {
    p -= 2;
    std::memcpy(p, DIGIT_PAIRS + 2 * value, 2);
  } else {
    *--p = static_cast<char>('0' + value);
  }
  std::size_t length = static_cast<std::size_t>(digits + sizeof digits - p);
  std::memcpy(out, p, length);
  return out + length;
}

// The value times 1000, rounded to an integer with ties to even, when that is exact in 64 bits.
// A double is m * 2^e with an integer m below 2^53, so m * 1000 stays below 2^63 and the rounding
// is decided by the bits shifted out.
bool thousandths(double magnitude, std::uint64_t& result) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
  int biased = static_cast<int>(bits >> 52);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7ff) return false;
  int exponent = biased == 0 ? -1074 : biased - 1075;
  if (biased != 0) mantissa |= std::uint64_t{1} << 52;
  std::uint64_t scaled = mantissa * 1000;
  if (exponent >= 0) {
    if (scaled != 0 && exponent >= std::countl_zero(scaled)) return false;
    result = scaled << exponent;
    return true;
  }
  int shift = -exponent;
  if (shift >= 64) {
    result = 0; // below 2^63 / 2^64, so less than half a thousandth
    return true;
  }
  std::uint64_t quotient = scaled >> shift;
  std::uint64_t remainder = scaled & ((std::uint64_t{1} << shift) - 1);
  std::uint64_t half = std::uint64_t{1} << (shift - 1);
  if (remainder > half || (remainder == half && (quotient & 1))) ++quotient;
  result = quotient;
  return true;
}

} // namespace

char* writeFixed3(char* out, double value) {
  std::uint64_t scaled;
  if (!thousandths(std::fabs(value), scaled))
    return std::to_chars(out, out + FIXED3_MAX_CHARS, value, std::chars_format::fixed, 3).ptr;
  if (std::signbit(value)) *out++ = '-';
  out = writeUnsigned(out, scaled / 1000);
  std::uint64_t fraction = scaled % 1000;
  out[0] = '.';
  out[1] = static_cast<char>('0' + fraction / 100);
  std::memcpy(out + 2, DIGIT_PAIRS + 2 * (fraction % 100), 2);
  return out + 4;
}

char* writeFixed3Width7(char* out, double value) {
  char text[FIXED3_MAX_CHARS];
  std::size_t length = static_cast<std::size_t>(writeFixed3(text, value) - text);
  for (std::size_t column = length; column < 7; ++column) *out++ = ' ';
  std::memcpy(out, text, length);
  return out + length;
}

char* writeInteger(char* out, std::int64_t value) {
  if (value < 0) {
    *out++ = '-';
    return writeUnsigned(out, ~static_cast<std::uint64_t>(value) + 1);
  }
  return writeUnsigned(out, static_cast<std::uint64_t>(value));
}

} // namespace brenvik
