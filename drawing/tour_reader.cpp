#include "drawing/tour_reader.hpp"

#include "format/fixed_point.hpp"

namespace brenvik {

std::int64_t parseTourEntry(std::string_view piece) {
  std::size_t i = 0;
  while (i < piece.size() && (piece[i] == ' ' || (piece[i] >= '\t' && piece[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
  // Past this the value names no dot whatever its further digits; holding it there keeps it from wrapping.
  constexpr std::int64_t beyondAnyIndex = std::int64_t{1} << 40;
  std::int64_t value = 0;
  for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
    value = value * 10 + (piece[i] - '0');
    if (value > beyondAnyIndex) value = beyondAnyIndex;
  }
  return negative ? -value : value;
}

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

bool openTourFile(PieceReader& reader, const std::string& fileName, OutputBuffer& console) {
  bool opened = openPieceFile(reader, fileName.c_str());
  putText(console, " file: ");
  putText(console, fileName);
  putChar(console, '\n');
  return opened;
}

Failure readTour(PieceReader& reader, const std::string& fileName, std::int32_t dotCount, TourOrder& tour,
                 OutputBuffer& console) {
  switch (readTourEntries(reader, dotCount, tour)) {
  case TourRead::ok:
    return std::nullopt;
  case TourRead::unreadable:
    return fileNotValidMessage(fileName);
  case TourRead::lengthMismatch:
    putText(console, " number of positions in svg: ");
    putInteger(console, dotCount);
    putText(console, "\n number of positions in cyc: ");
    putInteger(console, tour.n);
    putText(console, "\n both positions should be equals...");
    return " positions don't match...\n";
  case TourRead::outOfRange: {
    char number[24];
    std::string message = " index out of range in cyc line ";
    message.append(number, writeInteger(number, tour.firstBadEntry));
    return message.append("...\n");
  }
  }
  return std::nullopt;
}

} // namespace brenvik
