// Prints brenvik's number text for a fixed table of hard cases and many seeded random ones: "%.3f",
// "%7.3f" and "%d" of doubles and integers, decimal text read back to a double, and whole-text numbers
// as the command lines read them. Built natively and
// for WebAssembly, the two outputs must be the same bytes (tests/web/number_text.test.mjs compares them):
// the two builds take different library routes for the rare values beyond the fast paths.

#include "format/decimal_reader.hpp"
#include "format/decimal_text.hpp"
#include "format/whole_text.hpp"
#include "math/random.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

using namespace brenvik;

std::string output;

void putHex(std::uint64_t bits) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  for (int shift = 60; shift >= 0; shift -= 4) output += DIGITS[(bits >> shift) & 15];
}

void putDouble(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char text[FIXED3_MAX_CHARS];
  putHex(bits);
  output += ' ';
  output.append(text, writeFixed3(text, value));
  output += ' ';
  output.append(text, writeFixed3Width7(text, value));
  output += '\n';
}

void putReading(const std::string& text) {
  const double value = readDecimal(text);
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  output += text;
  output += " -> ";
  putHex(bits);
  output += '\n';
}

void putWholeText(const std::string& text) {
  double value = 0;
  output += text;
  if (parseWholeText(text, value)) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    output += " = ";
    putHex(bits);
  } else {
    output += " refused";
  }
  output += '\n';
}

double fromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string digitsText(Random& random, std::size_t length, bool point) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('0' + nextBits(random) % 10);
  if (point) text.insert(nextBits(random) % (length + 1), 1, '.');
  return text;
}

} // namespace

int main() {
  constexpr double HARD[] = {0.0,
                             -0.0,
                             0.0625,
                             -0.0625,
                             0.0005,
                             0.0015,
                             999.9995,
                             9999.9995,
                             9999.9994999999,
                             9999999.0 / 1000,
                             4294967.2955,
                             9007199254740993.0,
                             9223372036854775.0,
                             18446744073709551.0,
                             1e17,
                             1e22,
                             1e23,
                             1.5e300,
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
  for (double value : HARD) putDouble(value);

  Random random = seedRandom(17);
  for (int i = 0; i < 20000; ++i) putDouble(fromBits(nextBits(random))); // every exponent
  for (int i = 0; i < 20000; ++i) {
    // Values with few binary digits: exact halves of a thousandth, the ties.
    const auto numerator = static_cast<double>(nextBits(random) % 100000000);
    putDouble(numerator / static_cast<double>(std::uint64_t{1} << (4 + nextBits(random) % 12)));
  }
  for (int i = 0; i < 20000; ++i) {
    // The magnitudes of dot coordinates and lengths, and far beyond them.
    const double scale = POWERS_OF_TEN[nextBits(random) % 23];
    putDouble(static_cast<double>(nextBits(random) >> 11) / 9007199254740992.0 * scale);
  }
  for (int i = 0; i < 2000; ++i) {
    char text[32];
    output.append(text,
                  writeInteger(text, static_cast<std::int64_t>(nextBits(random)) >> (nextBits(random) % 64)));
    output += '\n';
  }

  const std::string HARD_TEXT[] = {"",
                                   ".",
                                   "0",
                                   "5.",
                                   ".5",
                                   "9007199254740993",
                                   "9007199254740993.0000001",
                                   "18446744073709551615",
                                   "18446744073709551616.5",
                                   "0.1000000000000000055511151231257827",
                                   "0.30000000000000004",
                                   "1" + std::string(25, '0'),
                                   "0." + std::string(22, '0') + "1",
                                   "0." + std::string(330, '0') + "1",
                                   std::string(199, '9'),
                                   std::string(320, '9'),
                                   "12.34.56",
                                   "7x",
                                   "1e5"};
  for (const std::string& text : HARD_TEXT) putReading(text);
  for (int i = 0; i < 20000; ++i) {
    const std::size_t length = 1 + nextBits(random) % (i % 4 == 0 ? 199 : 30);
    putReading(digitsText(random, length, nextBits(random) % 4 != 0));
  }

  const std::string HARD_WHOLE[] = {"",
                                    "0",
                                    "-0",
                                    "+1",
                                    " 1",
                                    "1 ",
                                    "1e",
                                    "1e5",
                                    "1E+5",
                                    "1e-400",
                                    "1e400",
                                    "-1e400",
                                    "0x10",
                                    "-0x10",
                                    "inf",
                                    "-inf",
                                    "Infinity",
                                    "INF",
                                    "nan",
                                    "-nan",
                                    "nan(7)",
                                    "--1",
                                    "-+1",
                                    ".5",
                                    "5.",
                                    ".",
                                    "-.",
                                    "0.1e-307",
                                    "4.9e-324",
                                    "2e-324",
                                    "1.7976931348623157e308",
                                    "1.7976931348623159e308"};
  for (const std::string& text : HARD_WHOLE) putWholeText(text);
  constexpr char ALPHABET[] = "0123456789.eE+-xXinfatyINF( )";
  for (int i = 0; i < 4000; ++i) {
    std::string text;
    for (std::uint64_t length = nextBits(random) % 9; length > 0; --length)
      text += ALPHABET[nextBits(random) % (sizeof ALPHABET - 1)];
    putWholeText(text);
  }
  for (int i = 0; i < 4000; ++i) {
    // Numbers as people type them: a sign, digits, a point, an exponent.
    std::string text = nextBits(random) % 4 == 0 ? "-" : "";
    const std::size_t length = 1 + nextBits(random) % 20;
    text += digitsText(random, length, nextBits(random) % 2 == 0);
    if (nextBits(random) % 3 == 0)
      text += "e" + std::to_string(static_cast<int>(nextBits(random) % 700) - 350);
    putWholeText(text);
  }

  std::fwrite(output.data(), 1, output.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
