#pragma once
// Reading a tour file back for --check, exactly as brenvik reads it before drawing (drawing/tour_reader:
// the same pieces, entries and checks of length and range), and beyond that whether it visits every dot
// exactly once.

#include "platform/piece_reader.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace brenvik {

enum class TourVerdict { permutation, notATour, unreadable };

struct TourCheck {
  TourVerdict verdict = TourVerdict::notATour;
  std::string problem; // why it is not a tour of the dots
  std::vector<std::int32_t> order;
};

TourCheck checkTour(PieceReader& reader, std::int32_t dotCount);

} // namespace brenvik
