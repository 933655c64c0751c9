// Writing the drawing into memory in both styles: one constant-width path, or discs and ribbons.

#include "bench/synthetic_dots.hpp"
#include "drawing/ribbons.hpp"
#include "drawing/svg_writer.hpp"

#include <benchmark/benchmark.h>

namespace brenvik::bench {
namespace {

using Writer = void (*)(OutputBuffer&, const TourOrder&, const PositionTable&);

void drawIntoMemory(benchmark::State& state, Writer writer) {
  PositionTable table;
  if (!fillTable(table, syntheticDots())) {
    state.SkipWithError("no memory for the position table");
    return;
  }
  const TourOrder tour = snakeTour();
  std::string document;
  for (auto _ : state) {
    document.clear();
    OutputBuffer out;
    openCapturedOutput(out, document);
    writer(out, tour, table);
    flushOutput(out);
    benchmark::DoNotOptimize(document.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(SYNTHETIC_DOTS));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(document.size()));
}

void BM_WriteConstantPath(benchmark::State& state) {
  drawIntoMemory(state, writeConstantPath);
}
BENCHMARK(BM_WriteConstantPath);

void BM_WriteRibbons(benchmark::State& state) {
  drawIntoMemory(state, writeRibbons);
}
BENCHMARK(BM_WriteRibbons);

} // namespace
} // namespace brenvik::bench
