#pragma once
// One entry of a tour file: the grammar of a dot index as brenvik draws it, for every program that reads
// tours (brenvik itself, and brenvik-tour --check).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brenvik {

// A tour file is read through a line buffer of this size: each piece of at most 127 bytes, ending at
// and including a line end, is one entry.
inline constexpr std::size_t TOUR_LINE_BUFFER = 128;

// The decimal value of an entry as the C library's atoi reads it: white space, an optional sign, then
// digits up to the first other byte (a line end, a carriage return, trailing spaces); no digits gives 0.
// A value beyond the 32-bit range stays beyond it instead of wrapping.
std::int64_t parseTourEntry(std::string_view piece);

} // namespace brenvik
