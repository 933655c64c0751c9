#include "dots/position_table.hpp"

#include "platform/table_memory.hpp"

namespace brenvik {

constexpr std::size_t STORAGE_BYTES = POSITION_CAPACITY * sizeof(Position);

void ReleaseStorage::operator()(Position* storage) const {
  releaseTableMemory(storage, STORAGE_BYTES);
}

bool createPositionTable(PositionTable& table) {
  table.storage.reset(static_cast<Position*>(allocateTableMemory(STORAGE_BYTES)));
  table.count = 0;
  table.extent = Extent{};
  return table.storage != nullptr;
}

bool storePosition(PositionTable& table, double x, double y, double r) {
  Extent& e = table.extent;
  if (e.firstDot || x < e.minX) e.minX = x;
  if (e.firstDot || x > e.maxX) e.maxX = x;
  if (e.firstDot || y < e.minY) e.minY = y;
  if (e.firstDot || y > e.maxY) e.maxY = y;
  e.firstDot = false;
  dotAt(table, table.count) = Position{x, y, r};
  ++table.count;
  return table.count < POSITION_CAPACITY;
}

static std::optional<std::int32_t> canvasSide(double low, double high) {
  double side = high - low + 2 * MARGIN;
  if (!(side < 2147483648.0)) return std::nullopt;
  return static_cast<std::int32_t>(side);
}

std::optional<CanvasSize> canvasSize(const Extent& extent) {
  auto width = canvasSide(extent.minX, extent.maxX);
  auto height = canvasSide(extent.minY, extent.maxY);
  if (!width || !height) return std::nullopt;
  return CanvasSize{*width, *height};
}

void translateToMargin(PositionTable& table) {
  const double dx = table.extent.minX;
  const double dy = table.extent.minY;
  for (std::int32_t i = 0; i < table.count; ++i) {
    Position& dot = dotAt(table, i);
    dot.x = dot.x - dx + MARGIN;
    dot.y = dot.y - dy + MARGIN;
  }
}

} // namespace brenvik
