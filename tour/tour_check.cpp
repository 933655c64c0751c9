#include "tour/tour_check.hpp"

#include "drawing/tour_reader.hpp"

namespace brenvik {

TourCheck checkTour(PieceReader& reader, std::int32_t dotCount) {
  TourCheck check;
  TourOrder tour;
  switch (readTourEntries(reader, dotCount, tour)) {
  case TourRead::ok:
    break;
  case TourRead::unreadable:
    check.verdict = TourVerdict::unreadable;
    return check;
  case TourRead::lengthMismatch:
    check.problem = std::to_string(tour.n) + " lines for " + std::to_string(dotCount) + " dots";
    return check;
  case TourRead::outOfRange:
    check.problem = "line " + std::to_string(tour.firstBadEntry) + " names no dot";
    return check;
  }
  std::vector<bool> seen(static_cast<std::size_t>(dotCount), false);
  for (std::int32_t index : tour.index) {
    if (seen[static_cast<std::size_t>(index)]) {
      check.problem = "dot " + std::to_string(index) + " appears twice";
      return check;
    }
    seen[static_cast<std::size_t>(index)] = true;
  }
  check.verdict = TourVerdict::permutation;
  check.order = std::move(tour.index);
  return check;
}

} // namespace brenvik
