#include "tour/tour_check.hpp"

#include <charconv>

namespace brenvik {

TourCheck checkTourText(std::string_view text, std::size_t dotCount) {
  TourCheck check;
  std::vector<bool> seen(dotCount, false);
  std::size_t line = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view entry = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line;
    std::uint64_t index = 0;
    auto [stop, error] = std::from_chars(entry.data(), entry.data() + entry.size(), index);
    if (entry.empty() || error != std::errc() || stop != entry.data() + entry.size()) {
      check.problem = "line " + std::to_string(line) + " is not a dot index";
      return check;
    }
    if (index >= dotCount) {
      check.problem = "line " + std::to_string(line) + " names dot " + std::to_string(index) + " of " +
                      std::to_string(dotCount);
      return check;
    }
    if (seen[index]) {
      check.problem = "dot " + std::to_string(index) + " appears twice";
      return check;
    }
    seen[index] = true;
    check.order.push_back(static_cast<std::int32_t>(index));
  }
  if (check.order.size() != dotCount) {
    check.problem = std::to_string(check.order.size()) + " lines for " + std::to_string(dotCount) + " dots";
    return check;
  }
  check.permutation = true;
  return check;
}

} // namespace brenvik
