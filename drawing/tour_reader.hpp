#pragma once
// Reads the closed tour: one dot index per line, in visiting order, with as many lines as there are
// dots, each naming a dot. brenvik draws only such a tour; brenvik-tour --check reads tours the same way.

#include "dots/position_table.hpp"
#include "drawing/tour_entry.hpp"
#include "platform/piece_reader.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brenvik {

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

// Reads every entry and checks the tour against `dotCount`: first its length, then that every entry
// names a dot.
TourRead readTourEntries(PieceReader& reader, std::int32_t dotCount, TourOrder& tour);

} // namespace brenvik
