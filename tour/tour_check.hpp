#pragma once
// Reading a tour file back for --check: whether it names every dot exactly once, one index per line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

struct TourCheck {
  bool permutation = false;
  std::string problem; // why it is not a permutation
  std::vector<std::int32_t> order;
};

TourCheck checkTourText(std::string_view text, std::size_t dotCount);

} // namespace brenvik
