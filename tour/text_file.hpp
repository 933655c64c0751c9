#pragma once
// Whole-file reading for the small inputs of brenvik-tour (instances and tour files).

#include <string>

namespace brenvik {

// False when the file cannot be opened or read, or names a directory.
bool readTextFile(const std::string& fileName, std::string& text);

} // namespace brenvik
