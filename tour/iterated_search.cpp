#include "tour/iterated_search.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace brenvik::tour {

namespace {

// The kick's other three cuts are where random walks over the candidate lists end, each from the first
// cut: all eight ends lie close together in the plane, wherever they lie along the tour, so the search
// that follows repairs the kick from around them. Short walks suit evenly spread dots (a stippled
// picture); on rows of equally spaced points (pla85900) they stay on one row, where the repair finds
// nothing new, and long walks pay despite their longer repairs. Each kick takes one of the two lengths,
// the long one as often as its share of the recent gain per unit of work says.
constexpr std::array<std::int32_t, 2> KICK_WALKS{30, 400};

// A kick's work: the points the search took from its queue after it, and each step of the walks
// counted as this many of those (of the weights 0, 1, 2, 4 and 8, the one that gained on both kinds).
constexpr double WORK_PER_WALK_STEP = 4;

// How fast the record of recent kicks forgets, per kick; and the least share each walk length keeps,
// so that the record of either stays current (a tenth left the picture's tours longer, the long
// walks costing it more than they found).
constexpr double KICK_MEMORY = 0.999;
constexpr double LEAST_SHARE = 0.03;

// A kick leaves its surroundings needing more than the touched ends can see from their own candidates:
// the search starts from this many points on each side of every end as well.
constexpr std::int32_t KICK_QUEUE_SIDE = 10;

std::int32_t randomWalk(const NeighbourLists& lists, Random& random, std::int32_t v, std::int32_t steps) {
  for (std::int32_t k = 0; k < steps; ++k) {
    std::span<const std::int32_t> near = neighboursOf(lists, v);
    if (near.empty()) break;
    v = near[randomBelow(random, static_cast<std::uint32_t>(near.size()))];
  }
  return v;
}

std::int32_t randomIndex(Random& random, std::int32_t n) {
  return static_cast<std::int32_t>(randomBelow(random, static_cast<std::uint32_t>(n)));
}

// Queues the ends a kick touched and the points near each along the tour.
void queueAroundKick(LocalSearch& search, std::initializer_list<std::int32_t> ends) {
  const TwoLevelList& t = *search.tour;
  for (std::int32_t end : ends) {
    queuePoint(search, end);
    std::int32_t ahead = end, behind = end;
    for (std::int32_t k = 0; k < KICK_QUEUE_SIDE; ++k) {
      ahead = successor(t, ahead);
      behind = predecessor(t, behind);
      queuePoint(search, ahead);
      queuePoint(search, behind);
    }
  }
}

} // namespace

double doubleBridge(LocalSearch& s, std::array<std::int32_t, 4> cut) {
  TwoLevelList& t = *s.tour;
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = i + 1; j < 4; ++j)
      if (cut[i] == cut[j]) return 0;
  std::int32_t first = cut[0];
  std::sort(cut.begin() + 1, cut.end(),
            [&](std::int32_t a, std::int32_t b) { return between(t, first, a, b); });
  auto [a1, a2, a3, a4] = cut;
  std::int32_t n1 = successor(t, a1), n2 = successor(t, a2), n3 = successor(t, a3), n4 = successor(t, a4);
  if (!removable(s, a1, n1) || !removable(s, a2, n2) || !removable(s, a3, n3) || !removable(s, a4, n4))
    return 0;
  const std::vector<Point>& p = *s.points;
  double change = distance(p, a1, n3) + distance(p, a4, n2) + distance(p, a3, n1) + distance(p, a2, n4) -
                  distance(p, a1, n1) - distance(p, a2, n2) - distance(p, a3, n3) - distance(p, a4, n4);
  exchange(s, a1, n1, a4, n4); // A (B C D) reversed
  exchange(s, a1, a4, n3, a3); // D forward again
  exchange(s, a4, a3, n2, a2); // C
  exchange(s, a3, a2, n1, n4); // B
  queueAroundKick(s, {a1, a2, a3, a4, n1, n2, n3, n4});
  return change;
}

namespace {

double kick(LocalSearch& s, Random& random, std::int32_t steps) {
  std::int32_t first = randomIndex(random, tourSize(*s.tour));
  std::array<std::int32_t, 4> cut{first, first, first, first};
  for (std::size_t i = 1; i < 4; ++i) cut[i] = randomWalk(*s.lists, random, first, steps);
  return doubleBridge(s, cut);
}

std::size_t chooseWalk(const KickRecord& r, Random& random) {
  std::array<double, 2> rate{};
  for (std::size_t k = 0; k < 2; ++k) rate[k] = (r.gain[k] + 1e-300) / (r.work[k] + 1);
  double longShare = std::clamp(rate[1] / (rate[0] + rate[1]), LEAST_SHARE, 1 - LEAST_SHARE);
  return nextUnit(random) < longShare ? 1 : 0;
}

} // namespace

double iterateLocalSearch(LocalSearch& search, Random& random, KickRecord& record,
                          const KeepGoing& keepGoing) {
  double total = 0;
  if (tourSize(*search.tour) < 8) return 0;
  std::vector<Exchange> log;
  std::vector<Exchange>* previousLog = search.log;
  search.log = &log;
  for (std::int64_t kicks = 0; keepGoing(kicks, total); ++kicks) {
    log.clear();
    std::size_t walk = chooseWalk(record, random);
    std::int64_t lookedBefore = search.looked;
    double change = kick(search, random, KICK_WALKS[walk]);
    change += improveTour(search);
    for (std::size_t k = 0; k < 2; ++k) {
      record.gain[k] *= KICK_MEMORY;
      record.work[k] *= KICK_MEMORY;
    }
    record.work[walk] +=
        static_cast<double>(search.looked - lookedBefore) + WORK_PER_WALK_STEP * 3 * KICK_WALKS[walk];
    // A tour as long as before is kept too: it lets the search drift across plateaus.
    if (change <= search.epsilon) {
      total += change;
      record.gain[walk] -= change;
    } else {
      undoExchanges(*search.tour, log);
    }
  }
  search.log = previousLog;
  return total;
}

} // namespace brenvik::tour
