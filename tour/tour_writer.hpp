#pragma once
// A tour file as brenvik reads it: one 0-based dot index per line, "\n" line ends.

#include "platform/failure.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace brenvik {

// The file's text.
std::string tourText(const std::vector<std::int32_t>& order);

// Writes the text to a temporary file beside `fileName` and renames it into place only once it is
// complete.
Failure writeTourFile(const std::string& fileName, const std::vector<std::int32_t>& order);

} // namespace brenvik
