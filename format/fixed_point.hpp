#pragma once
// Exact, locale-free number text: "%.3f", "%7.3f" and "%d" as printf writes them in the C locale,
// correctly rounded from the binary value with ties to even, "-0.000" for negatives that round to zero.

#include "platform/output_buffer.hpp"

#include <cstddef>
#include <cstdint>

namespace brenvik {

// The longest "%.3f" of a double: sign, 309 integer digits, point and three decimals.
inline constexpr std::size_t FIXED3_MAX_CHARS = 1 + 309 + 1 + 3;
static_assert(FIXED3_MAX_CHARS <= OUTPUT_ITEM_ROOM);

// Each writes at `out` (which has room for FIXED3_MAX_CHARS) and returns the end of what it wrote.
char* writeFixed3(char* out, double value);
char* writeFixed3Width7(char* out, double value);
char* writeInteger(char* out, std::int64_t value);

inline void putFixed3(OutputBuffer& out, double value) {
  advanceOutput(out, writeFixed3(reserveOutput(out, OUTPUT_ITEM_ROOM), value));
}
inline void putFixed3Width7(OutputBuffer& out, double value) {
  advanceOutput(out, writeFixed3Width7(reserveOutput(out, OUTPUT_ITEM_ROOM), value));
}
inline void putInteger(OutputBuffer& out, std::int64_t value) {
  advanceOutput(out, writeInteger(reserveOutput(out, OUTPUT_ITEM_ROOM), value));
}

} // namespace brenvik
