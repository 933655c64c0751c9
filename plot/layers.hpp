#pragma once
// --split: the strokes cut into consecutive layers of at most a given drawn length, so that a pen can
// be refilled between layers. A stroke that does not fit is cut where the length runs out, and the next
// layer goes on from that point.

#include "plot/strokes.hpp"

#include <cstddef>
#include <vector>

namespace brenvik::plot {

struct Layer {
  std::vector<Stroke> strokes;
  double length = 0;
  std::size_t number = 1; // counted from 1 along the whole drawing
  std::size_t pen = 0;    // the pen's place in the drawing order
};

std::vector<Layer> splitIntoLayers(const std::vector<Stroke>& strokes, double most);

// --reverse: each layer's strokes in the other order and each the other way round (a closed one from
// the same point), so that the layer draws the same ink from its end to its start.
void reverseLayers(std::vector<Layer>& layers);

} // namespace brenvik::plot
