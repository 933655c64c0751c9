#pragma once
// How a companion program words a tour the reader turned down (brenvik-tour --check, brenvik-plot).

#include "drawing/tour_reader.hpp"
#include "platform/failure.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace brenvik {

// Why a readable tour does not fit `dotCount` dots ("3 entries for 2 dots", "line 4 names no dot");
// empty when `read` is ok or unreadable.
std::string tourProblem(TourRead read, const TourOrder& tour, std::int32_t dotCount);

// Nothing when `read` is ok; `error` is the reader's error number, for an unreadable file.
Failure tourReadFailure(TourRead read, const TourOrder& tour, std::int32_t dotCount,
                        std::string_view fileName, int error);

} // namespace brenvik
