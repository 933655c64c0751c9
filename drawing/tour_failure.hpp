#pragma once
// How the companion programs word a brenvik tour the reader turned down (drawing/tour_formats).

#include "drawing/tour_reader.hpp"

#include <cstdint>
#include <string>

namespace brenvik {

// Why a readable tour does not fit `dotCount` dots ("3 entries for 2 dots", "line 4 names no dot");
// empty when `read` is ok or unreadable.
std::string tourProblem(TourRead read, const TourOrder& tour, std::int32_t dotCount);

} // namespace brenvik
