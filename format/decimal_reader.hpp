#pragma once
// Exact, locale-free reading of decimal text.

#include <string_view>

namespace brenvik {

// The longest prefix of `text` that forms an unsigned decimal number (digits with at most one full
// stop), correctly rounded to the nearest double; 0 when there is none ("" and "." read as 0).
double readDecimal(std::string_view text);

} // namespace brenvik
