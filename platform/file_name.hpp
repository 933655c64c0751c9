#pragma once
// Names of the files a companion makes beside the one it was given: dots-cyan.svg for dots.svg,
// plot-2.gcode for plot.gcode.

#include <string>
#include <string_view>

namespace brenvik {

// `fileName` with "-WORD" before its extension (or at its end when it has none; a name that starts
// with its only full stop, such as ".svg", has none).
std::string fileNameWith(std::string_view fileName, std::string_view word);

} // namespace brenvik
