#pragma once
// brenvik-plot run as a user runs it (tests/program_folder), with the dot and tour files its tests
// write.

#include "tests/program_folder.hpp"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace plot_program {

struct Folder : e2e::Folder {
  explicit Folder(const std::string& name) : e2e::Folder("brenvik_plot_", name) {}
  e2e::Outcome plot(const std::string& arguments) const { return run(BRENVIK_PLOT_PROGRAM, arguments); }
};

struct Dot {
  double x, y, r;
};

// `fill`, when given, on every circle as a pen's dot file has it: "#00ffff".
inline std::string dotFile(const std::vector<Dot>& dots, const std::string& fill = "") {
  std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
  char line[200];
  const std::string fillText = fill.empty() ? "" : " fill=\"" + fill + "\"";
  for (const Dot& d : dots) {
    std::snprintf(line, sizeof line, "<circle cx=\"%.4f\" cy=\"%.4f\" r=\"%.4f\"%s/>\n", d.x, d.y, d.r,
                  fillText.c_str());
    text += line;
  }
  return text + "</svg>\n";
}

// The dots in file order: 0, 1, 2, ...
inline std::string tourFile(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += std::to_string(i) + "\n";
  return text;
}

// A tour that winds round and passes close to itself, with dots of many sizes from `least` to
// least + 1.2.
inline std::vector<Dot> spiral(int count, double least) {
  std::vector<Dot> dots;
  for (int i = 0; i < count; ++i) {
    const double t = i * 0.4;
    dots.push_back({60 + (4 + 1.1 * t) * std::cos(t), 60 + (4 + 1.1 * t) * std::sin(t),
                    least + 1.2 * std::abs(std::sin(i * 0.9))});
  }
  return dots;
}

// Three pens of a few dots, given in the order k, c, b: k.svg names no colour (black), c.svg is cyan and
// b.svg a brown in capitals; drawn lightest first, cyan, brown, black.
inline void writePens(const Folder& f) {
  f.write("k.svg", dotFile({{15, 25, 2}, {40, 30, 1}}));
  f.write("c.svg", dotFile({{10, 10, 1}, {30, 10, 1}, {30, 20, 1}}, "#00ffff"));
  f.write("b.svg", dotFile({{20, 35, 1}, {45, 12, 1}}, "#8B4513"));
  f.write("k.cyc", tourFile(2));
  f.write("c.cyc", tourFile(3));
  f.write("b.cyc", "1\n0\n");
}

inline const std::string PEN_FILES = "k.svg k.cyc c.svg c.cyc b.svg b.cyc";

} // namespace plot_program
