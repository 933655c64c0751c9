#pragma once
// The document brenvik-plot writes: an SVG page in real units whose user unit is that unit, holding
// either pen strokes (optionally one Inkscape layer per --split piece) or filled ribbon outlines. Path
// data uses relative moves from exactly rounded points, so the coordinates never drift, and no `d`
// attribute grows past what librsvg and libxml2 read by default.

#include "plot/layers.hpp"
#include "plot/page.hpp"
#include "plot/plot_arrays.hpp"
#include "plot/strokes.hpp"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace brenvik::plot {

// A path of strokes is ended at this much data, a path of filled rings holds a block of at most so
// many vertices (plot/plot_drawing.cpp), both far below the 500 kB that librsvg and libxml2 read.
inline constexpr std::size_t PATH_DATA_LIMIT = 200000;

// libxml2 (under xmllint and librsvg alike) refuses a document once it holds 10 MB of input that it has
// not let go of ("Huge input lookup"). It lets go only when the text after an element reaches the end
// of what it has read so far, which it reads 4000 bytes at a time: paths of equal length can pass
// through the whole document without that ever happening. A run of blanks longer than one read,
// between two paths, makes it happen; one is written after a path whenever this much text has gone
// by since the last.
inline constexpr std::size_t READER_PAUSE_EVERY = 1000000;
inline constexpr std::size_t READER_PAUSE_BLANKS = 5000;

struct DocumentFacts {
  std::size_t paths = 0;
  std::size_t longestPathData = 0;
  std::size_t lastPause = 0; // where the last run of blanks was written
};

// Stroke styles. With `asLayers` every layer becomes an Inkscape layer labelled with its number and
// drawn length.
DocumentText strokeDocument(const PageLayout& layout, double pen, const std::vector<Layer>& layers,
                            bool asLayers, DocumentFacts& facts);

// A filled shape per entry of `shapes`, each a set of closed rings (outer rings and their holes).
DocumentText fillDocument(const PageLayout& layout, const std::vector<std::span<const Stroke>>& shapes,
                          DocumentFacts& facts);

} // namespace brenvik::plot
