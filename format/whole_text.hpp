#pragma once
// A number that must fill the whole of a text: a command-line value or a word of an input file.

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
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

#if !defined(__cpp_lib_to_chars)
// A library without floating-point from_chars (WebAssembly's): the C library's strtod, which rounds
// correctly, held to from_chars' grammar: no white space, '+' or hexadecimal, nothing out of range.
inline bool parseWholeText(std::string_view text, double& value) {
  const std::string_view magnitude = text.substr(text.starts_with('-') ? 1 : 0);
  if (magnitude.empty() || std::isspace(static_cast<unsigned char>(magnitude[0])) || magnitude[0] == '+' ||
      magnitude[0] == '-' || magnitude.starts_with("0x") || magnitude.starts_with("0X"))
    return false;
  const std::string whole(text);
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(whole.c_str(), &end);
  if (end != whole.c_str() + whole.size() || (errno == ERANGE && (parsed == 0 || std::isinf(parsed))))
    return false;
  value = std::isnan(parsed) ? std::copysign(parsed, text.starts_with('-') ? -1.0 : 1.0) : parsed;
  return true;
}
#endif

} // namespace brenvik
