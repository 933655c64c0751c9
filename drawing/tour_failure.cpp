#include "drawing/tour_failure.hpp"

namespace brenvik {

std::string tourProblem(TourRead read, const TourOrder& tour, std::int32_t dotCount) {
  switch (read) {
  case TourRead::ok:
  case TourRead::unreadable:
    break;
  case TourRead::lengthMismatch:
    return std::to_string(tour.n) + " entries for " + std::to_string(dotCount) + " dots";
  case TourRead::outOfRange:
    return "line " + std::to_string(tour.firstBadEntry) + " names no dot";
  }
  return {};
}

} // namespace brenvik
