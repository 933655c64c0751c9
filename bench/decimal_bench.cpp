// Reading the values of a dot file two ways: the program's decimal reader and std::from_chars.

#include "bench/synthetic_dots.hpp"
#include "format/decimal_reader.hpp"

#include <benchmark/benchmark.h>

#include <charconv>
#include <string>

namespace brenvik::bench {
namespace {

// The coordinates and radii of the synthetic dots as their file states them, one after another.
const std::vector<std::string>& valueTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> list;
    for (const Position& dot : syntheticDots()) {
      for (double v : {dot.x, dot.y, dot.r}) {
        char digits[32];
        list.emplace_back(digits,
                          std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 3).ptr);
      }
    }
    return list;
  }();
  return texts;
}

void BM_ReadDecimal(benchmark::State& state) {
  for (auto _ : state) {
    double sum = 0;
    for (const std::string& text : valueTexts()) sum += readDecimal(text);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(valueTexts().size()));
}
BENCHMARK(BM_ReadDecimal);

void BM_FromChars(benchmark::State& state) {
  for (auto _ : state) {
    double sum = 0;
    for (const std::string& text : valueTexts()) {
      double value = 0;
      std::from_chars(text.data(), text.data() + text.size(), value);
      sum += value;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(valueTexts().size()));
}
BENCHMARK(BM_FromChars);

} // namespace
} // namespace brenvik::bench
