#include "tour/tour_check.hpp"

#include "drawing/tour_failure.hpp"
#include "drawing/tour_reader.hpp"

namespace brenvik {

TourCheck checkTour(PieceReader& reader, std::int32_t dotCount) {
  TourCheck check;
  TourOrder tour;
  const TourRead read = readTourEntries(reader, dotCount, tour);
  if (read == TourRead::unreadable) check.verdict = TourVerdict::unreadable;
  if (read != TourRead::ok) {
    check.problem = tourProblem(read, tour, dotCount);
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
