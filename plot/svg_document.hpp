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
#include <string>
#include <vector>

namespace brenvik {

// librsvg and libxml2 (xmllint) refuse a document with several paths of 1 MB of data in a row, though
// they read paths of 500 kB; a path of strokes is ended well before.
inline constexpr std::size_t PATH_DATA_LIMIT = 200000;

struct DocumentFacts {
  std::size_t paths = 0;
  std::size_t longestPathData = 0;
};

// Stroke styles. With `asLayers` every layer becomes an Inkscape layer labelled with its number and
// drawn length.
DocumentText strokeDocument(const PageLayout& layout, double pen, const std::vector<Layer>& layers,
                            bool asLayers, DocumentFacts& facts);

// A filled shape per entry of `shapes`, each a set of closed rings (outer rings and their holes).
DocumentText fillDocument(const PageLayout& layout, const std::vector<std::vector<Stroke>>& shapes,
                          DocumentFacts& facts);

} // namespace brenvik
