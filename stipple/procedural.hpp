#pragma once
// Two pictures drawn by formula instead of read from a file: a shaded ball on a chequered floor and a
// tone ramp. They make test and benchmark dots of any count without a photograph, the same bytes for
// the same arguments on every machine.

#include "dots/position_table.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace brenvik {

enum class Picture { sphere, ramp };

inline constexpr double PICTURE_WIDTH = 600.0;
inline constexpr double PICTURE_HEIGHT = 450.0;
inline constexpr std::uint64_t PICTURE_SEED = 20261215;

struct PictureDots {
  std::vector<Position> dots;
  int steps = 0; // the relaxation steps taken
};

// `count` dots sampled from the picture's density, relaxed by `relaxSteps` Lloyd steps (by default 40
// up to 20,000 dots and none beyond), with radii that follow the darkness.
PictureDots stipplePicture(Picture picture, std::size_t count, std::uint64_t seed,
                           std::optional<int> relaxSteps);

} // namespace brenvik
