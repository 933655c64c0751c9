#pragma once
// The outline of brenvik's variable-width drawing: the union of a disc at every dot and a quadrilateral
// along every tour edge, as closed rings without overlaps (outer rings counter-clockwise in Clipper's
// sense, holes clockwise), the same under the nonzero and the even-odd rule.
//
// One union of all shapes re-walks the growing outline at every merge and takes minutes for a large
// drawing. Instead the plane is cut into square tiles; each tile's shapes are clipped to the tile on
// their own (on several threads), and the pieces are stitched along the tile borders: border edges of
// neighbouring tiles cancel, the rest relink into closed rings.

#include "dots/position_table.hpp"
#include "plot/large_memory.hpp"

#include <polyclipping/clipper.hpp>

#include <cstddef>
#include <vector>

namespace brenvik {

// Integer coordinates: X = round((x - originX) * unitsPerDot).
struct Grid {
  double originX = 0;
  double originY = 0;
  double unitsPerDot = 1000;
};

struct RibbonSettings {
  Grid grid;
  double tolerance = 0.005; // largest distance between a true disc and its polygon, in dot units
  unsigned threads = 1;     // the result does not depend on it
  std::size_t shapesPerTile = 24;
  std::size_t bandVertices = 0; // above this many vertices, the outline is cut into bands; 0: never
};

struct RibbonOutline {
  std::vector<ClipperLib::Paths> bands; // each band's rings, top to bottom
  std::size_t tiles = 0;
  std::size_t unmatchedEnds = 0; // stitching ends that found no partner (0 unless Clipper's rounding differs)
};

// The disc and quadrilateral polygons, every one counter-clockwise, without the disc vertices that lie
// inside the quadrilaterals beside them.
ClipperLib::Paths ribbonShapes(const Positions& stops, const RibbonSettings& settings);

RibbonOutline ribbonOutline(const Positions& stops, const RibbonSettings& settings);

} // namespace brenvik
