#pragma once
// The one seeded generator of the toolkit: xoshiro256** seeded by splitmix64. The standard library's
// distributions differ between implementations, so the programs draw their own numbers and a seed gives
// the same dots and the same tour on every compiler and library.

#include <bit>
#include <cstdint>

namespace brenvik {

struct Random {
  std::uint64_t s[4];
};

inline std::uint64_t splitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

inline Random seedRandom(std::uint64_t seed) {
  Random random;
  for (std::uint64_t& word : random.s) word = splitMix(seed);
  return random;
}

inline std::uint64_t nextBits(Random& random) {
  std::uint64_t* s = random.s;
  const std::uint64_t result = std::rotl(s[1] * 5, 7) * 9;
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = std::rotl(s[3], 45);
  return result;
}

// Uniform in [0, 1).
inline double nextUnit(Random& random) {
  return static_cast<double>(nextBits(random) >> 11) * 0x1.0p-53;
}

// A number below `bound` (bound > 0); the bias of the modulo is far below anything a caller can notice.
inline std::uint32_t randomBelow(Random& random, std::uint32_t bound) {
  return static_cast<std::uint32_t>(nextBits(random) % bound);
}

} // namespace brenvik
