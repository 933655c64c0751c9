#pragma once
// A small seeded generator whose sequence is the same on every compiler and library, so that a seed
// and an amount of work always give the same tour.

#include <cstdint>

namespace brenvik {

struct Random {
  std::uint64_t state;
};

// splitmix64: one multiply-xorshift round per number, good enough for choosing kicks.
inline std::uint64_t nextRandom(Random& random) {
  std::uint64_t z = (random.state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// A number below `bound` (bound > 0); the bias of the modulo is far below what a kick can notice.
inline std::uint32_t randomBelow(Random& random, std::uint32_t bound) {
  return static_cast<std::uint32_t>(nextRandom(random) % bound);
}

} // namespace brenvik
