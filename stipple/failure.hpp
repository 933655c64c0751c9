#pragma once
// Why a step of brenvik-stipple cannot go on: the reason alone; main puts "brenvik-stipple: PATH: "
// before it.

#include <optional>
#include <string>

namespace brenvik {

// Empty when the step succeeded.
using Failure = std::optional<std::string>;

} // namespace brenvik
