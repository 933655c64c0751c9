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

Failure tourReadFailure(TourRead read, const TourOrder& tour, std::int32_t dotCount,
                        std::string_view fileName, int error) {
  switch (read) {
  case TourRead::ok:
    return std::nullopt;
  case TourRead::unreadable:
    return systemFailure(fileName, error);
  case TourRead::lengthMismatch:
  case TourRead::outOfRange:
    break;
  }
  return fileFailure(fileName, tourProblem(read, tour, dotCount));
}

} // namespace brenvik
