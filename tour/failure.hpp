#pragma once
// Why brenvik-tour cannot go on, in the Unix form: one line "PATH: reason", without the program's name
// or a line end; main puts "brenvik-tour: " before it.

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace brenvik {

// Empty when the step succeeded.
using Failure = std::optional<std::string>;

inline std::string fileFailure(std::string_view path, std::string_view reason) {
  return std::string(path).append(": ").append(reason);
}

// The system's own reason for error number `error`, e.g. "No such file or directory".
inline std::string systemFailure(std::string_view path, int error) {
  return fileFailure(path, std::strerror(error));
}

} // namespace brenvik
