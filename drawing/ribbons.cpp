#include "drawing/ribbons.hpp"

#include "format/decimal_text.hpp"

#include <cmath>
#include <cstring>

namespace brenvik {

namespace {

// Room for the longest ribbon line: eight numbers and their text.
constexpr std::size_t RIBBON_LINE_ROOM = 8 * (FIXED3_MAX_CHARS + 4) + 64;

void writeDisc(OutputBuffer& out, const Position& e) {
  char* p = reserveOutput(out, RIBBON_LINE_ROOM);
  p = putLiteral(p, " <circle cx=\"");
  p = writeFixed3(p, e.x);
  p = putLiteral(p, "\" cy=\"");
  p = writeFixed3(p, e.y);
  p = putLiteral(p, "\" r=\"");
  p = writeFixed3(p, e.r);
  p = putLiteral(p, "\" />\n");
  advanceOutput(out, p);
}

// The trapezoid from e to m whose parallel sides are the two dots' diameters across the edge. An edge
// with no direction, or one whose corners overflow, has no such shape and is left out.
void writeEdge(OutputBuffer& out, const Position& e, const Position& m) {
  const double dY = m.y - e.y;
  const double nX = e.x - m.x;
  const double len = std::sqrt(dY * dY + nX * nX);
  if (len == 0) return;
  const double ke = e.r / len;
  const double km = m.r / len;
  const double corner[8] = {e.x + ke * dY, e.y + ke * nX, m.x + km * dY, m.y + km * nX,
                            m.x - km * dY, m.y - km * nX, e.x - ke * dY, e.y - ke * nX};
  for (double c : corner)
    if (!std::isfinite(c)) return;
  char* p = reserveOutput(out, RIBBON_LINE_ROOM);
  p = putLiteral(p, " <path d=\"M ");
  p = writeFixed3(p, corner[0]);
  *p++ = ',';
  p = writeFixed3(p, corner[1]);
  for (int i = 2; i < 8; i += 2) {
    p = putLiteral(p, " L ");
    p = writeFixed3(p, corner[i]);
    *p++ = ',';
    p = writeFixed3(p, corner[i + 1]);
  }
  p = putLiteral(p, " z\"/>\n");
  advanceOutput(out, p);
}

} // namespace

void writeRibbons(OutputBuffer& out, const TourOrder& tour, const PositionTable& table) {
  const std::size_t n = tour.index.size();
  for (std::size_t i = 0; i < n; ++i) {
    prefetchDot(tour, table, i);
    const Position& e = dotAt(table, tour.index[i]);
    const Position& m = dotAt(table, tour.index[i + 1 == n ? 0 : i + 1]);
    writeDisc(out, e);
    writeEdge(out, e, m);
  }
}

} // namespace brenvik
