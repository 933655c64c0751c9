#pragma once
// Why a companion program (brenvik-tour, brenvik-stipple, brenvik-plot) cannot go on, in the Unix form:
// one line "PATH: reason" or the reason alone, without the program's name or a line end; the program's
// main puts its name before it. brenvik's own console words its failures itself.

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
