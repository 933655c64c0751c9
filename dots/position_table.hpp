#pragma once
// The dots of the picture, in the order of the dot file, with the running extent of their centres.
// A dot's index in this table is the number the tour file names it by. brenvik's run holds one table
// (driver/run): the dot scanner fills it, the drawing stage moves it to the margin and reads it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace brenvik {

inline constexpr std::int32_t POSITION_CAPACITY = 255000;
// The most dots a picture can have: the store that fills the table's last record ends the run.
inline constexpr std::int32_t MOST_DOTS = POSITION_CAPACITY - 1;
inline constexpr double MARGIN = 10.0;

struct Position {
  double x;
  double y;
  double r;
};

struct Extent {
  double minX = 0;
  double minY = 0;
  double maxX = 0;
  double maxY = 0;
  bool firstDot = true;
};

struct ReleaseStorage {
  void operator()(Position* storage) const;
};

struct PositionTable {
  std::unique_ptr<Position[], ReleaseStorage> storage; // POSITION_CAPACITY records, zero-filled
  std::int32_t count = 0;
  Extent extent;
};

// Record `index` of the table; indices are the signed numbers the tour file names dots by.
inline Position& dotAt(PositionTable& table, std::int32_t index) {
  return table.storage[static_cast<std::size_t>(index)];
}
inline const Position& dotAt(const PositionTable& table, std::int32_t index) {
  return table.storage[static_cast<std::size_t>(index)];
}

struct CanvasSize {
  std::int32_t width;
  std::int32_t height;
};

// False when the storage cannot be had.
bool createPositionTable(PositionTable& table);

// Appends a dot and widens the extent. False when the table is now full: the store that fills the
// last record ends the run, so at most MOST_DOTS dots are ever accepted.
bool storePosition(PositionTable& table, double x, double y, double r);

// The canvas that holds every centre with a margin on each side, truncated to whole units; empty
// when a side does not fit a signed 32-bit integer.
std::optional<CanvasSize> canvasSize(const Extent& extent);

// Moves every dot so that the smallest centre coordinates become the margin.
void translateToMargin(PositionTable& table);

} // namespace brenvik
