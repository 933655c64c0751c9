#include "drawing/tour_reader.hpp"

namespace brenvik {

TourRead readTourEntries(PieceReader& reader, std::int32_t dotCount, TourOrder& tour) {
  tour.index.clear();
  tour.index.reserve(static_cast<std::size_t>(dotCount));
  tour.n = 0;
  tour.firstBadEntry = 0;
  std::string_view piece;
  for (;;) {
    PieceRead read = nextPiece(reader, TOUR_LINE_BUFFER, piece);
    if (read == PieceRead::end) break;
    if (read == PieceRead::failed) return TourRead::unreadable;
    ++tour.n;
    if (tour.n > dotCount) continue; // counted only: such a tour can never match
    std::int64_t entry = parseTourEntry(piece);
    bool namesDot = entry >= 0 && entry < dotCount;
    if (!namesDot && tour.firstBadEntry == 0) tour.firstBadEntry = tour.n;
    tour.index.push_back(namesDot ? static_cast<std::int32_t>(entry) : 0);
  }
  if (tour.n != dotCount) return TourRead::lengthMismatch;
  return tour.firstBadEntry == 0 ? TourRead::ok : TourRead::outOfRange;
}

} // namespace brenvik
