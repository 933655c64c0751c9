#include "tour/perturbation.hpp"

#include <algorithm>
#include <cstddef>

namespace brenvik {

namespace {

// Segments of up to this many points keep a kick local and cheap to repair.
constexpr std::int32_t LONGEST_KICK_SEGMENT = 50;

std::int32_t at(const ArrayTour& t, std::int32_t k) {
  std::int32_t n = tourSize(t);
  return t.order[static_cast<std::size_t>(k >= n ? k - n : k)];
}

std::int32_t wrap(std::int32_t k, std::int32_t n) {
  return k >= n ? k - n : k;
}

void reverseLogged(LocalSearch& s, std::int32_t first, std::int32_t last) {
  std::int32_t n = tourSize(*s.tour);
  Reversal r{wrap(first, n), wrap(last, n)};
  reversePositions(*s.tour, r);
  s.log->push_back(r);
}

// Turns A B C D into A C B D, where B and C are short runs after a random position; returns the change.
double kick(LocalSearch& s, Random& random) {
  ArrayTour& t = *s.tour;
  std::int32_t n = tourSize(t);
  std::int32_t longest = std::min(LONGEST_KICK_SEGMENT, (n - 2) / 2);
  auto start = static_cast<std::int32_t>(randomBelow(random, static_cast<std::uint32_t>(n)));
  std::int32_t lengthB =
      1 + static_cast<std::int32_t>(randomBelow(random, static_cast<std::uint32_t>(longest)));
  std::int32_t lengthC =
      1 + static_cast<std::int32_t>(randomBelow(random, static_cast<std::uint32_t>(longest)));
  std::int32_t b1 = start + 1, b2 = start + lengthB, c1 = b2 + 1, c2 = b2 + lengthC;
  std::int32_t a = at(t, start), firstB = at(t, b1), lastB = at(t, b2), firstC = at(t, c1), lastC = at(t, c2),
               d = at(t, c2 + 1);
  if (!removable(s, a, firstB) || !removable(s, lastB, firstC) || !removable(s, lastC, d)) return 0;
  double change = distance(*s.points, a, firstC) + distance(*s.points, lastC, firstB) +
                  distance(*s.points, lastB, d) - distance(*s.points, a, firstB) -
                  distance(*s.points, lastB, firstC) - distance(*s.points, lastC, d);
  reverseLogged(s, b1, c2);
  reverseLogged(s, b1, b1 + lengthC - 1);
  reverseLogged(s, b1 + lengthC, c2);
  for (std::int32_t v : {a, firstB, lastB, firstC, lastC, d}) queuePoint(s, v);
  return change;
}

void undo(LocalSearch& s) {
  for (auto r = s.log->rbegin(); r != s.log->rend(); ++r) reversePositions(*s.tour, *r);
  s.log->clear();
}

} // namespace

double iterateLocalSearch(LocalSearch& search, Random& random, const KeepGoing& keepGoing) {
  double total = 0;
  if (tourSize(*search.tour) < 8) return 0;
  std::vector<Reversal> log;
  std::vector<Reversal>* previousLog = search.log;
  search.log = &log;
  for (std::int64_t kicks = 0; keepGoing(kicks, total); ++kicks) {
    log.clear();
    double change = kick(search, random);
    change += improveTour(search);
    if (change < -search.epsilon) {
      total += change;
    } else {
      undo(search);
    }
  }
  search.log = previousLog;
  return total;
}

} // namespace brenvik
