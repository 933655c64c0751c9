#include "tour/parallel_search.hpp"

#include "math/random.hpp"
#include "tour/iterated_search.hpp"
#include "tour/local_search.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <limits>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace brenvik::tour {

namespace {

// Points of a path per kick of a round: rounds long enough that cutting and joining cost little beside
// them, short enough that the cuts move often (each point near a cut misses the moves across it).
constexpr std::int64_t POINTS_PER_KICK_AND_ROUND = 16;
constexpr std::int64_t FEWEST_KICKS_PER_ROUND = 1000;

// How often a path looks at the clock and the stop flag, in kicks.
constexpr std::int64_t KICKS_PER_LOOK = 128;

// How often the caller's watch hears how the paths stand while they run.
constexpr std::chrono::milliseconds WATCH_PERIOD{50};

// Where each path of a round starts in the tour's order, and which path and place each point has.
struct Cuts {
  std::vector<std::int32_t> start; // one more than there are paths: the last is start[0] + n
  std::vector<std::int32_t> part;
  std::vector<std::int32_t> local;
};

// What each path does in one round.
struct Round {
  std::int32_t offset; // where the first path starts in the tour's order
  bool searchAll;      // look at every point before the kicks
  std::int64_t kicks;
  bool timed; // stop the kicks at the deadline too
  std::chrono::steady_clock::time_point deadline;
};

struct Path {
  std::vector<Point> points;
  NeighbourLists lists;
  std::vector<std::int32_t> ids; // the tour's point for each of the path's points
  Random random;
  KickRecord record;
  double change = 0;
  std::int64_t kicksDone = 0; // in the last round
  // What the caller's thread may read while the path is searched.
  std::atomic<std::int64_t> kicksSoFar{0};
  std::atomic<double> changeSoFar{0};
};

// What the paths of one round share with the caller's thread.
struct Meeting {
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t running = 0;
};

Cuts cutTour(const std::vector<std::int32_t>& tour, std::int32_t offset, std::int32_t parts) {
  auto n = static_cast<std::int32_t>(tour.size());
  Cuts cuts;
  cuts.part.resize(static_cast<std::size_t>(n));
  cuts.local.resize(static_cast<std::size_t>(n));
  for (std::int32_t p = 0; p <= parts; ++p)
    cuts.start.push_back(offset + static_cast<std::int32_t>(std::int64_t{n} * p / parts));
  for (std::int32_t p = 0; p < parts; ++p) {
    for (std::int32_t k = cuts.start[static_cast<std::size_t>(p)];
         k < cuts.start[static_cast<std::size_t>(p) + 1]; ++k) {
      auto v = static_cast<std::size_t>(tour[static_cast<std::size_t>(k % n)]);
      cuts.part[v] = p;
      cuts.local[v] = k - cuts.start[static_cast<std::size_t>(p)];
    }
  }
  return cuts;
}

// The path's own points, in tour order, and candidate lists that keep only the path's own points.
void takePath(Path& path, const std::vector<Point>& points, const NeighbourLists& lists,
              const std::vector<std::int32_t>& tour, const Cuts& cuts, std::int32_t p) {
  auto n = static_cast<std::int32_t>(tour.size());
  std::int32_t first = cuts.start[static_cast<std::size_t>(p)];
  std::int32_t size = cuts.start[static_cast<std::size_t>(p) + 1] - first;
  path.ids.resize(static_cast<std::size_t>(size));
  path.points.resize(static_cast<std::size_t>(size));
  path.lists.start.assign(1, 0);
  path.lists.ids.clear();
  for (std::int32_t k = 0; k < size; ++k) {
    std::int32_t v = tour[static_cast<std::size_t>((first + k) % n)];
    path.ids[static_cast<std::size_t>(k)] = v;
    path.points[static_cast<std::size_t>(k)] = points[static_cast<std::size_t>(v)];
    for (std::int32_t w : neighboursOf(lists, v)) {
      if (cuts.part[static_cast<std::size_t>(w)] == p)
        path.lists.ids.push_back(cuts.local[static_cast<std::size_t>(w)]);
    }
    path.lists.start.push_back(static_cast<std::uint32_t>(path.lists.ids.size()));
  }
}

// Kicks and repairs the path as a cycle closed by an edge from its last point to its first, which
// stays; then reads the path off from its first point away from that edge.
void improvePath(Path& path, double epsilon, const Round& round, const std::atomic<bool>& stop) {
  auto size = static_cast<std::int32_t>(path.points.size());
  std::vector<std::int32_t> order(path.points.size());
  for (std::int32_t k = 0; k < size; ++k) order[static_cast<std::size_t>(k)] = k;
  TwoLevelList tour = makeTwoLevelList(order);
  LocalSearch search;
  startLocalSearch(search, path.points, path.lists, tour);
  search.epsilon = epsilon;
  search.fixedA = size - 1;
  search.fixedB = 0;
  path.change = 0;
  path.kicksSoFar.store(0, std::memory_order_relaxed);
  path.changeSoFar.store(0, std::memory_order_relaxed);
  if (round.searchAll) {
    for (std::int32_t v = 0; v < size; ++v) queuePoint(search, v);
    search.look = [&](double change) {
      path.changeSoFar.store(change, std::memory_order_relaxed);
      return !stop.load(std::memory_order_relaxed);
    };
    path.change += improveTour(search);
    search.look = nullptr;
  }
  auto keepGoing = [&](std::int64_t done, double change) {
    path.kicksDone = done;
    if (done >= round.kicks) return false;
    if (done % KICKS_PER_LOOK != 0) return true;
    path.kicksSoFar.store(done, std::memory_order_relaxed);
    path.changeSoFar.store(path.change + change, std::memory_order_relaxed);
    if (stop.load(std::memory_order_relaxed)) return false;
    return !round.timed || std::chrono::steady_clock::now() < round.deadline;
  };
  path.change += iterateLocalSearch(search, path.random, path.record, keepGoing);
  bool forward = successor(tour, 0) != size - 1;
  std::vector<std::int32_t> ids(path.ids.size());
  std::int32_t v = 0;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    ids[k] = path.ids[static_cast<std::size_t>(v)];
    v = forward ? successor(tour, v) : predecessor(tour, v);
  }
  path.ids = std::move(ids);
}

// How long a round against the clock lasts: long beside the cutting and joining, which grow with the
// tour, and short enough that the cuts move often.
std::chrono::steady_clock::duration roundTime(std::int32_t n) {
  double seconds = std::clamp(4e-6 * n, 0.1, 1.0);
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds));
}

// Cuts the tour, improves the paths side by side and joins them again; returns the change. The
// caller's thread meanwhile tells the watch how the paths stand (`before`: what earlier rounds did)
// and raises the stop flag when the watch says so.
double runRound(const std::vector<Point>& points, const NeighbourLists& lists,
                std::vector<std::int32_t>& tour, std::vector<Path>& paths, const Round& round,
                const SearchState& before, const SearchWatch& watch, Meeting& meeting) {
  auto n = static_cast<std::int32_t>(tour.size());
  double epsilon = gainEpsilon(points);
  Cuts cuts = cutTour(tour, round.offset, static_cast<std::int32_t>(paths.size()));
  meeting.running = paths.size();
  std::vector<std::thread> threads;
  for (std::size_t p = 0; p < paths.size(); ++p) {
    threads.emplace_back([&, p] {
      takePath(paths[p], points, lists, tour, cuts, static_cast<std::int32_t>(p));
      improvePath(paths[p], epsilon, round, meeting.stop);
      std::lock_guard lock(meeting.mutex);
      --meeting.running;
      meeting.finished.notify_one();
    });
  }
  {
    std::unique_lock lock(meeting.mutex);
    while (!meeting.finished.wait_for(lock, WATCH_PERIOD, [&] { return meeting.running == 0; })) {
      SearchState now = before;
      for (const Path& path : paths) {
        now.kicks += path.kicksSoFar.load(std::memory_order_relaxed);
        now.change += path.changeSoFar.load(std::memory_order_relaxed);
      }
      lock.unlock();
      if (!watch(now)) meeting.stop.store(true, std::memory_order_relaxed);
      lock.lock();
    }
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<std::int32_t> order;
  order.reserve(static_cast<std::size_t>(n));
  double change = 0;
  for (const Path& path : paths) {
    order.insert(order.end(), path.ids.begin(), path.ids.end());
    change += path.change;
  }
  tour = std::move(order);
  return change;
}

} // namespace

double searchInParts(const std::vector<Point>& points, const NeighbourLists& lists,
                     std::vector<std::int32_t>& tour, std::int32_t threads, const SearchWatch& watch,
                     std::vector<std::int32_t>& heldBack) {
  std::vector<Path> paths(static_cast<std::size_t>(threads));
  Meeting meeting;
  double change =
      runRound(points, lists, tour, paths, Round{0, true, 0, false, {}}, SearchState{}, watch, meeting);
  // Each path kept its place in the order, so cutting the new order alike gives the same parts.
  Cuts cuts = cutTour(tour, 0, threads);
  heldBack.clear();
  for (std::int32_t v : tour) {
    std::int32_t part = cuts.part[static_cast<std::size_t>(v)];
    std::span<const std::int32_t> near = neighboursOf(lists, v);
    if (std::any_of(near.begin(), near.end(),
                    [&](std::int32_t w) { return cuts.part[static_cast<std::size_t>(w)] != part; }))
      heldBack.push_back(v);
  }
  for (std::size_t p = 0; p + 1 < cuts.start.size(); ++p) {
    heldBack.push_back(tour[static_cast<std::size_t>(cuts.start[p])]);
    heldBack.push_back(tour[static_cast<std::size_t>(cuts.start[p + 1]) - 1]);
  }
  return change;
}

double improveInParts(const std::vector<Point>& points, const NeighbourLists& lists,
                      std::vector<std::int32_t>& tour, const SplitSearchPlan& plan,
                      const SearchWatch& watch) {
  auto n = static_cast<std::int32_t>(tour.size());
  std::int32_t parts = plan.threads;
  std::vector<Path> paths(static_cast<std::size_t>(parts));
  for (std::size_t p = 0; p < paths.size(); ++p) paths[p].random = seedRandom(plan.seed + p);
  Random cutRandom = seedRandom(plan.seed + paths.size());
  std::int64_t perRound = plan.kicksPerRound > 0
                              ? plan.kicksPerRound
                              : std::max(FEWEST_KICKS_PER_ROUND, n / parts / POINTS_PER_KICK_AND_ROUND);
  std::int64_t kicksLeft = plan.kicks.value_or(0);
  SearchState done;
  Meeting meeting;
  while (plan.kicks ? kicksLeft > 0 : std::chrono::steady_clock::now() < plan.deadline) {
    Round round{0, false, perRound, !plan.kicks, plan.deadline};
    if (plan.kicks) {
      round.kicks = std::min(perRound, (kicksLeft + parts - 1) / parts);
      kicksLeft -= round.kicks * parts;
    } else {
      // Against the clock every path kicks for the same time, so that none waits for the others.
      round.kicks = std::numeric_limits<std::int64_t>::max();
      round.deadline = std::min(plan.deadline, std::chrono::steady_clock::now() + roundTime(n));
    }
    round.offset = static_cast<std::int32_t>(randomBelow(cutRandom, static_cast<std::uint32_t>(n)));
    done.change += runRound(points, lists, tour, paths, round, done, watch, meeting);
    for (const Path& path : paths) done.kicks += path.kicksDone;
    ++done.rounds;
    if (meeting.stop.load(std::memory_order_relaxed) || !watch(done)) break;
  }
  return done.change;
}

} // namespace brenvik::tour
