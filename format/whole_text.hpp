#pragma once
// A number that must fill the whole of a text: a command-line value or a word of an input file.

#include <charconv>
#include <string_view>
#include <system_error>

namespace brenvik {

// True when all of `text` (not empty) is one number of `Number`'s type in std::from_chars' grammar
// (no leading '+' or white space; for floating point, exponents, "inf" and "nan" are accepted and the
// caller decides about them). `value` is set only on success.
template <typename Number> bool parseWholeText(std::string_view text, Number& value) {
  if (text.empty()) return false;
  Number parsed{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

} // namespace brenvik
