// "%.3f" three ways over the same values: the program's formatter, the standard library's and printf's.

#include "bench/synthetic_dots.hpp"
#include "format/decimal_text.hpp"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>

namespace brenvik::bench {
namespace {

const std::vector<double>& values() {
  static const std::vector<double> list = realisticValues(4096);
  return list;
}

void BM_WriteFixed3(benchmark::State& state) {
  char text[FIXED3_MAX_CHARS];
  for (auto _ : state) {
    for (double v : values()) {
      char* end = writeFixed3(text, v);
      benchmark::DoNotOptimize(end);
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values().size()));
}
BENCHMARK(BM_WriteFixed3);

void BM_ToCharsFixed3(benchmark::State& state) {
  char text[FIXED3_MAX_CHARS];
  for (auto _ : state) {
    for (double v : values()) {
      char* end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 3).ptr;
      benchmark::DoNotOptimize(end);
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values().size()));
}
BENCHMARK(BM_ToCharsFixed3);

void BM_SnprintfFixed3(benchmark::State& state) {
  char text[FIXED3_MAX_CHARS];
  for (auto _ : state) {
    for (double v : values()) {
      int length = std::snprintf(text, sizeof text, "%.3f", v);
      benchmark::DoNotOptimize(length);
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values().size()));
}
BENCHMARK(BM_SnprintfFixed3);

} // namespace
} // namespace brenvik::bench
