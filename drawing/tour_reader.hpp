#pragma once
// Reads the closed tour: one dot index per line, in visiting order, with as many lines as there are dots.

#include "dots/position_table.hpp"
#include "platform/failure.hpp"
#include "platform/output_buffer.hpp"
#include "platform/piece_reader.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

inline constexpr std::size_t TOUR_LINE_BUFFER = 128;

struct TourOrder {
  std::vector<std::int32_t> index; // the entries that can name a dot; never more than the dot count
  std::int64_t n = 0;              // entries in the file, however many that is
  std::int64_t firstBadEntry = 0;  // 1-based number of the first entry that names no dot, or 0
};

// A tour jumps around the dot table, so each dot is fetched a few entries before it is drawn: the
// memory waits overlap instead of adding up.
inline void prefetchDot(const TourOrder& tour, const PositionTable& table, std::size_t entry) {
  constexpr std::size_t ahead = 16;
  if (entry + ahead < tour.index.size()) __builtin_prefetch(&dotAt(table, tour.index[entry + ahead]));
}

enum class TourRead { ok, unreadable, lengthMismatch, outOfRange };

// The decimal value of an entry as the C library's atoi reads it (white space, sign, digits; no digits
// gives 0), except that a value beyond the 32-bit range stays beyond it instead of wrapping.
std::int64_t parseTourEntry(std::string_view piece);

// Reads every entry and checks the tour against `dotCount`: first its length, then that every entry
// names a dot.
TourRead readTourEntries(PieceReader& reader, std::int32_t dotCount, TourOrder& tour);

// Opens the tour file and prints its name line; false when it cannot be opened.
bool openTourFile(PieceReader& reader, const std::string& fileName, OutputBuffer& console);

// Reads the tour and prints the console's account of a tour that does not fit the dots.
Failure readTour(PieceReader& reader, const std::string& fileName, std::int32_t dotCount, TourOrder& tour,
                 OutputBuffer& console);

} // namespace brenvik
