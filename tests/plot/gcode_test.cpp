// brenvik-plot's G-code read back by a small interpreter of the commands it writes, and compared
// point for point with the strokes of its SVG document for the same drawing.

#include "tests/plot/plot_program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::Outcome;
using plot_program::Folder;
using plot_program::tourFile;

// A spiral of dots of many sizes, so that ribbon-pen draws rings of several levels and centre strokes.
std::string dotFile(int count) {
  return plot_program::dotFile(plot_program::spiral(count, 0.2));
}

struct Point {
  double x, y;
};
using Polyline = std::vector<Point>;

// The strokes of brenvik-plot's SVG paths: "M" starts one at an absolute point, "l" goes on by
// relative steps, "z" returns to the start. In the document's unit, y down.
std::vector<Polyline> svgStrokes(const std::string& document) {
  std::vector<Polyline> strokes;
  for (std::size_t at = document.find(" d=\""); at != std::string::npos; at = document.find(" d=\"", at)) {
    at += 4;
    const std::size_t end = document.find('"', at);
    char command = 0;
    std::vector<double> numbers;
    auto flush = [&] {
      if (command == 'M') strokes.push_back({{numbers.at(0), numbers.at(1)}});
      if (command == 'l')
        for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
          strokes.back().push_back(
              {strokes.back().back().x + numbers[i], strokes.back().back().y + numbers[i + 1]});
      if (command == 'z') strokes.back().push_back(strokes.back().front());
      numbers.clear();
    };
    for (std::size_t i = at; i < end;) {
      const char c = document[i];
      if (c == 'M' || c == 'l' || c == 'z') {
        flush();
        command = c;
        ++i;
      } else if (c == ' ') {
        ++i;
      } else {
        char* after = nullptr;
        numbers.push_back(std::strtod(document.c_str() + i, &after));
        i = static_cast<std::size_t>(after - document.c_str());
      }
    }
    flush();
    at = end;
  }
  return strokes;
}

struct Machine {
  std::vector<Polyline> strokes;       // in millimetres, y up
  std::vector<std::size_t> pauses;     // the strokes drawn before each M0
  std::vector<std::string> pauseNotes; // the comment before each M0
  std::string error;
  double feed = 0;
  std::size_t longestLine = 0;
};

// The commands for the pen: lines of their own, or with `laser` GRBL's laser mode, where M4 arms the
// beam, S sets its power and G0 moves with it off.
struct Pen {
  std::string up = "G0 Z5";
  std::string down = "G0 Z0";
  bool laser = false;
};

// Runs G-code as a GRBL-style machine would draw it: only the commands brenvik-plot writes are known.
Machine interpret(const std::string& program, const Pen& pen = {}) {
  Machine m;
  bool millimetres = false;
  bool absolute = false;
  bool down = false;  // the pen is down, or the beam draws
  bool armed = false; // M4 is on
  double power = 0;
  bool ended = false;
  std::string comment;
  Point at{0, 0};
  std::istringstream lines(program);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.starts_with(";")) {
      comment = line.substr(2);
      continue;
    }
    m.longestLine = std::max(m.longestLine, line.size());
    if (ended) m.error = "a command after M2: " + line;
    if (!pen.laser && line == pen.up) {
      down = false;
    } else if (!pen.laser && line == pen.down) {
      down = true;
      m.strokes.push_back({at});
    } else if (pen.laser && (line == "M4 S0" || line == "M5")) {
      armed = line != "M5";
      power = 0;
    } else if (line == "G21") {
      millimetres = true;
    } else if (line == "G90") {
      absolute = true;
    } else if (line == "M0") {
      if (down && !pen.laser) m.error = "a pause with the pen down";
      m.pauses.push_back(m.strokes.size());
      m.pauseNotes.push_back(comment);
    } else if (line == "M2") {
      ended = true;
    } else if (line.starts_with("G0 ") || line.starts_with("G1 ")) {
      if (!millimetres || !absolute) m.error = "a move before G21 and G90";
      const bool drawing = line[1] == '1';
      const Point from = at;
      std::istringstream words(line.substr(3));
      std::string word;
      bool powered = false;
      while (words >> word) {
        // At most three decimals in every number.
        const std::size_t point = word.find('.');
        if (point != std::string::npos && word.size() - point - 1 > 3) m.error = "a long number: " + line;
        const double value = std::stod(word.substr(1));
        if (word[0] == 'X') {
          at.x = value;
        } else if (word[0] == 'Y') {
          at.y = value;
        } else if (word[0] == 'F') {
          m.feed = value;
        } else if (word[0] == 'S' && pen.laser) {
          power = value;
          powered = true;
        } else {
          m.error = "an unknown word: " + line;
        }
      }
      if (pen.laser) {
        if (!drawing && armed && !(powered && power == 0)) m.error = "a travel move without S0: " + line;
        if (drawing && !(armed && power > 0)) m.error = "a drawing move with the beam off: " + line;
        if (drawing && !down) m.strokes.push_back({from});
        down = drawing;
      }
      if (drawing && !down) m.error = "a drawing move with the pen up: " + line;
      if (!drawing && down) m.error = "a rapid move with the pen down: " + line;
      if (down) m.strokes.back().push_back(at);
    } else {
      m.error = "an unknown command: " + line;
    }
  }
  if (!ended) m.error = "no M2 at the end";
  if (down) m.error = "the pen is still down at the end";
  return m;
}

// The SVG strokes on the machine: millimetres with y up from the page's lower edge.
void expectSameStrokes(const std::vector<Polyline>& svg, const Machine& machine, double pageHeight) {
  ASSERT_EQ(svg.size(), machine.strokes.size());
  for (std::size_t s = 0; s < svg.size(); ++s) {
    ASSERT_EQ(svg[s].size(), machine.strokes[s].size()) << "stroke " << s;
    for (std::size_t i = 0; i < svg[s].size(); ++i) {
      EXPECT_NEAR(machine.strokes[s][i].x, svg[s][i].x, 0.0011) << "stroke " << s << " point " << i;
      EXPECT_NEAR(machine.strokes[s][i].y, pageHeight - svg[s][i].y, 0.0011)
          << "stroke " << s << " point " << i;
    }
  }
}

double pageHeight(const std::string& svg) {
  const std::size_t at = svg.find("height=\"");
  return std::stod(svg.substr(at + 8));
}

TEST(PlotProgram, GcodeDrawsWhatTheSvgDocumentDraws) {
  Folder f("gcode_same");
  f.write("d.svg", dotFile(80));
  f.write("t.cyc", tourFile(80));
  struct Row {
    std::string style;
    std::string machine; // options
    Pen pen;
    double feed;
  };
  const std::vector<Row> rows = {
      {"line", "", {}, 3000},
      {"ribbon-pen", "", {}, 3000},
      {"ribbon-pen", "--pen-up M5 --pen-down 'M3 S800' --feed 1000", {"M5", "M3 S800"}, 1000},
      {"line", "--laser 800 --feed 1000", {"", "", true}, 1000},
      {"ribbon-pen", "--laser 800", {"", "", true}, 3000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.style + " " + row.machine);
    const std::string common = "--style " + row.style + " --fit 100x80mm --pen 0.4mm ";
    ASSERT_EQ(f.plot(common + "d.svg t.cyc out.svg").status, 0);
    Outcome r = f.plot(common + row.machine + " --format gcode d.svg t.cyc out.gcode");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(", G-code, "), std::string::npos) << r.err;
    const std::string svg = f.read("out.svg");
    const std::string gcode = f.read("out.gcode");
    const Machine machine = interpret(gcode, row.pen);
    if (row.pen.laser) {
      // M4 and the power are checked by the interpreter; no Z moves, and the machine must be told.
      EXPECT_EQ(gcode.find('Z'), std::string::npos);
      EXPECT_NE(
          gcode.find("\n; laser at S800 with dynamic power (M4): GRBL's laser mode must be on ($32=1)\n"),
          std::string::npos);
    }
    EXPECT_EQ(machine.error, "");
    EXPECT_EQ(machine.feed, row.feed);
    EXPECT_LE(machine.longestLine, 40u);
    EXPECT_GT(machine.strokes.size(), 0u);
    expectSameStrokes(svgStrokes(svg), machine, pageHeight(svg));
  }
}

TEST(PlotProgram, GcodeWritesOneFileALayer) {
  Folder f("gcode_split");
  f.write("d.svg", dotFile(40));
  f.write("t.cyc", tourFile(40));
  const std::string common = "--fit 100x80mm --pen 0.4mm --split 150mm ";
  ASSERT_EQ(f.plot(common + "d.svg t.cyc out.svg").status, 0);
  Outcome r = f.plot(common + "--format gcode d.svg t.cyc out.gcode");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> names = f.names();
  ASSERT_GE(names.size(), 5u) << r.err; // d.svg, out.svg, t.cyc and two layers or more
  std::vector<Polyline> drawn;
  std::size_t layers = 0;
  for (std::size_t i = 1;
       std::find(names.begin(), names.end(), "out-" + std::to_string(i) + ".gcode") != names.end(); ++i) {
    const Machine machine = interpret(f.read("out-" + std::to_string(i) + ".gcode"));
    EXPECT_EQ(machine.error, "") << i;
    drawn.insert(drawn.end(), machine.strokes.begin(), machine.strokes.end());
    layers = i;
  }
  EXPECT_EQ(names.size(), 3 + layers);
  EXPECT_NE(r.err.find(", " + std::to_string(layers) + " parts, "), std::string::npos) << r.err;
  const std::string svg = f.read("out.svg");
  expectSameStrokes(svgStrokes(svg), Machine{drawn, {}, {}, "", 0, 0}, pageHeight(svg));
}

TEST(PlotProgram, GcodeRefusesTheFilledStyleAndBadValues) {
  Folder f("gcode_refuses");
  f.write("d.svg", dotFile(5));
  f.write("t.cyc", tourFile(5));
  struct Row {
    std::string arguments;
    std::string err;
  };
  const std::vector<Row> rows = {
      {"--style ribbon --format gcode",
       "brenvik-plot: --format gcode is for pens: --style line or ribbon-pen\n"},
      {"--format pdf", "brenvik-plot: --format is svg, gcode or hpgl, not \"pdf\"\n"},
      {"--feed 0", "brenvik-plot: --feed needs a speed in mm/min above 0, not \"0\"\n"},
      {"--feed -5", "brenvik-plot: --feed needs a speed in mm/min above 0, not \"-5\"\n"},
      {"--pen-up ''", "brenvik-plot: --pen-up needs one line of G-code, not \"\"\n"},
      {"--accel 0", "brenvik-plot: --accel needs an acceleration in mm/s^2 above 0, not \"0\"\n"},
      {"--accel -500", "brenvik-plot: --accel needs an acceleration in mm/s^2 above 0, not \"-500\"\n"},
      {"--travel 0", "brenvik-plot: --travel needs a speed in mm/min above 0, not \"0\"\n"},
      {"--junction -0.01",
       "brenvik-plot: --junction needs a junction deviation in mm, 0 or more, not \"-0.01\"\n"},
      {"--pen-delay -1", "brenvik-plot: --pen-delay needs seconds, 0 or more, not \"-1\"\n"},
      {"--steps-per-mm 0", "brenvik-plot: --steps-per-mm needs a number of steps above 0, not \"0\"\n"},
      {"--format gcode --laser 0", "brenvik-plot: --laser needs a power (S) above 0, not \"0\"\n"},
      {"--format gcode --laser -800", "brenvik-plot: --laser needs a power (S) above 0, not \"-800\"\n"},
      {"--laser 800", "brenvik-plot: --laser is for G-code: --format gcode\n"},
      {"--format gcode --laser 800 --pen-up M5",
       "brenvik-plot: --laser writes no pen commands: give it without --pen-up and --pen-down\n"},
      {"--pause-every 10mm", "brenvik-plot: --pause-every is for G-code: --format gcode\n"},
      {"--format gcode --pause-every 0mm", "brenvik-plot: --pause-every needs a length above 0\n"},
      {"--format gcode --split 10mm --pause-every 10mm",
       "brenvik-plot: --split and --pause-every both cut the ink into parts: give one of them\n"},
      {"--from 0", "brenvik-plot: --from needs a part number from 1 on, not \"0\"\n"},
      {"--from 2", "brenvik-plot: --from counts the parts of --split or --pause-every: give one of them\n"},
      {"--format gcode --split 1000mm --from 2",
       "brenvik-plot: --from 2 is past the last part: the drawing has 1 part\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments);
    Outcome r = f.plot(row.arguments + " d.svg t.cyc out.gcode");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, row.err + "usage: brenvik-plot [options] DOTS TOUR [DOTS TOUR]... OUT\n");
  }
  EXPECT_EQ(f.names(), (std::vector<std::string>{"d.svg", "t.cyc"}));
}

// ---- parts, pauses, --from and --reverse -------------------------------------------------------------

// The drawn length of strokes `first` to `last` (not included).
double drawnLength(const Machine& machine, std::size_t first, std::size_t last) {
  double length = 0;
  for (std::size_t s = first; s < last; ++s)
    for (std::size_t i = 1; i < machine.strokes[s].size(); ++i)
      length += std::hypot(machine.strokes[s][i].x - machine.strokes[s][i - 1].x,
                           machine.strokes[s][i].y - machine.strokes[s][i - 1].y);
  return length;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(PlotProgram, GcodePausesWhereTheInkSaysWithThePenUp) {
  Folder f("gcode_pauses");
  f.write("d.svg", dotFile(80));
  f.write("t.cyc", tourFile(80));
  for (const std::string style : {"line", "ribbon-pen"}) {
    SCOPED_TRACE(style);
    const std::string common = "--style " + style + " --fit 100x80mm --pen 0.4mm ";
    ASSERT_EQ(f.plot(common + "--split 100mm d.svg t.cyc parts.svg").status, 0);
    Outcome r = f.plot(common + "--pause-every 100mm --format gcode d.svg t.cyc out.gcode");
    ASSERT_EQ(r.status, 0) << r.err;
    const Machine machine = interpret(f.read("out.gcode"));
    EXPECT_EQ(machine.error, ""); // among others: the pen is up at every M0
    const std::string svg = f.read("parts.svg");
    expectSameStrokes(svgStrokes(svg), machine, pageHeight(svg));
    const std::size_t parts = machine.pauses.size() + 1;
    ASSERT_GE(parts, 3u);
    for (std::size_t k = 0; k + 1 < parts; ++k) {
      // The ink up to the k-th pause is k times 100 mm, up to the rounding of every point.
      EXPECT_NEAR(drawnLength(machine, 0, machine.pauses[k]), 100.0 * static_cast<double>(k + 1), 0.05) << k;
      const std::string next = "part " + std::to_string(k + 2) + " of " + std::to_string(parts) + ": ink ";
      EXPECT_TRUE(machine.pauseNotes[k].starts_with("next: " + next)) << machine.pauseNotes[k];
      EXPECT_NE(r.err.find("\nbrenvik-plot: " + next), std::string::npos) << r.err;
    }
    EXPECT_NE(r.err.find(", G-code, " + std::to_string(parts) + " parts, "), std::string::npos) << r.err;
  }
}

TEST(PlotProgram, GcodeFromPartNIsTheWholeFilesPartNOn) {
  Folder f("gcode_from");
  f.write("d.svg", dotFile(60));
  f.write("t.cyc", tourFile(60));
  for (const std::string reverse : {"", "--reverse "}) {
    SCOPED_TRACE(reverse);
    const std::string common = "--fit 100x80mm --pen 0.4mm --format gcode " + reverse;
    ASSERT_EQ(f.plot(common + "--pause-every 60mm d.svg t.cyc all.gcode").status, 0);
    const std::vector<std::string> all = linesOf(f.read("all.gcode"));
    std::vector<std::size_t> pauses;
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i] == "M0") pauses.push_back(i);
    const std::size_t parts = pauses.size() + 1;
    ASSERT_GE(parts, 3u);
    for (std::size_t n : {std::size_t{2}, parts}) {
      SCOPED_TRACE(n);
      Outcome r =
          f.plot(common + "--pause-every 60mm --from " + std::to_string(n) + " d.svg t.cyc from.gcode");
      ASSERT_EQ(r.status, 0) << r.err;
      const std::vector<std::string> from = linesOf(f.read("from.gcode"));
      // Its heading (a comment, G21, G90, the pen up), then the whole file after the pause before part n.
      ASSERT_GE(from.size(), 4u);
      EXPECT_EQ(std::vector<std::string>(from.begin() + 1, from.begin() + 4),
                std::vector<std::string>(all.begin() + 1, all.begin() + 4));
      EXPECT_EQ(
          std::vector<std::string>(from.begin() + 4, from.end()),
          std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(pauses[n - 2]) + 1, all.end()));
      EXPECT_TRUE(from[4].starts_with("G0 X")) << from[4];
    }
  }
  // One file a part: the files from part 2 on, byte for byte.
  ASSERT_EQ(f.plot("--fit 100x80mm --format gcode --split 60mm d.svg t.cyc split.gcode").status, 0);
  ASSERT_EQ(f.plot("--fit 100x80mm --format gcode --split 60mm --from 2 d.svg t.cyc again.gcode").status, 0);
  EXPECT_FALSE(std::filesystem::exists(f.path("again-1.gcode")));
  for (int k = 2; std::filesystem::exists(f.path("split-" + std::to_string(k) + ".gcode")); ++k)
    EXPECT_EQ(f.read("again-" + std::to_string(k) + ".gcode"),
              f.read("split-" + std::to_string(k) + ".gcode"))
        << k;
}

TEST(PlotProgram, GcodeReverseDrawsTheSameSegmentsBackwards) {
  Folder f("gcode_reverse");
  f.write("d.svg", dotFile(80));
  f.write("t.cyc", tourFile(80));
  for (const std::string options :
       {"--style line", "--style ribbon-pen", "--style ribbon-pen --pause-every 100mm"}) {
    SCOPED_TRACE(options);
    const std::string common = options + " --fit 100x80mm --pen 0.4mm --format gcode ";
    ASSERT_EQ(f.plot(common + "d.svg t.cyc forward.gcode").status, 0);
    ASSERT_EQ(f.plot(common + "--reverse d.svg t.cyc backward.gcode").status, 0);
    const Machine forward = interpret(f.read("forward.gcode"));
    const Machine backward = interpret(f.read("backward.gcode"));
    EXPECT_EQ(backward.error, "");
    ASSERT_EQ(backward.pauses, forward.pauses);
    ASSERT_EQ(backward.strokes.size(), forward.strokes.size());
    // Within each part, the strokes in the other order, each the other way round.
    std::vector<std::size_t> ends = forward.pauses;
    ends.push_back(forward.strokes.size());
    std::size_t begin = 0;
    for (std::size_t end : ends) {
      for (std::size_t s = begin; s < end; ++s) {
        Polyline expected = forward.strokes[begin + end - 1 - s];
        std::reverse(expected.begin(), expected.end());
        ASSERT_EQ(backward.strokes[s].size(), expected.size()) << s;
        for (std::size_t i = 0; i < expected.size(); ++i) {
          EXPECT_EQ(backward.strokes[s][i].x, expected[i].x) << s << " " << i;
          EXPECT_EQ(backward.strokes[s][i].y, expected[i].y) << s << " " << i;
        }
      }
      begin = end;
    }
  }
}

TEST(PlotProgram, EstimateSaysTheReportAlone) {
  Folder f("estimate");
  f.write("d.svg", dotFile(40));
  f.write("t.cyc", tourFile(40));
  const std::string common = "--fit 100x80mm --pen 0.4mm --split 150mm ";
  Outcome estimate = f.plot(common + "--format gcode --estimate d.svg t.cyc out.gcode");
  EXPECT_EQ(estimate.status, 0);
  EXPECT_EQ(estimate.err, "");
  EXPECT_EQ(f.names(), (std::vector<std::string>{"d.svg", "t.cyc"}));
  const std::vector<std::string> report = linesOf(estimate.out);
  ASSERT_GE(report.size(), 3u) << estimate.out;
  EXPECT_TRUE(report[0].starts_with("40 dots, line, 100 x 80 mm, ink ")) << report[0];
  EXPECT_NE(report[0].find(" pen lifts, plot time "), std::string::npos) << report[0];
  // The same as the run that writes the files says, and the same for the SVG document.
  Outcome run = f.plot(common + "--format gcode d.svg t.cyc out.gcode");
  const std::vector<std::string> said = linesOf(run.err);
  ASSERT_EQ(said.size(), report.size());
  EXPECT_TRUE(said[0].starts_with("brenvik-plot: " + report[0] + ", G-code, " +
                                  std::to_string(report.size() - 1) + " parts, "))
      << said[0];
  for (std::size_t i = 1; i < report.size(); ++i) EXPECT_EQ(said[i], "brenvik-plot: " + report[i]);
  EXPECT_EQ(f.plot(common + "--estimate d.svg t.cyc out.svg").out, estimate.out);
}

// ---- pens -----------------------------------------------------------------------------------------------

// The strokes of pen layer `number` of an SVG document with several pens.
std::vector<Polyline> penStrokes(const std::string& svg, std::size_t number) {
  const std::size_t begin =
      svg.find("<g inkscape:groupmode=\"layer\" id=\"pen" + std::to_string(number) + "\"");
  const std::size_t end =
      svg.find("<g inkscape:groupmode=\"layer\" id=\"pen" + std::to_string(number + 1) + "\"");
  return begin == std::string::npos ? std::vector<Polyline>{} : svgStrokes(svg.substr(begin, end - begin));
}

TEST(PlotProgram, GcodeChangesPensWithThePenUpAndSaysWhich) {
  Folder f("gcode_pens");
  plot_program::writePens(f);
  const std::string pens = plot_program::PEN_FILES;
  struct Row {
    std::string options;
    std::string svgOptions; // the layers the G-code's strokes are compared with
  };
  const std::vector<Row> rows = {
      {"", ""},
      {"--style ribbon-pen", "--style ribbon-pen"},
      {"--pause-every 60mm", "--split 60mm"},
  };
  const std::string nextPens[] = {"next: pen 2 of 3, #8b4513: 2 dots, ink ",
                                  "next: pen 3 of 3, black #000000: 2 dots, ink "};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.options);
    const std::string common = "--fit 100x80mm --pen 0.4mm ";
    ASSERT_EQ(f.plot(common + row.svgOptions + " " + pens + " out.svg").status, 0);
    Outcome r = f.plot(common + row.options + " --format gcode " + pens + " out.gcode");
    ASSERT_EQ(r.status, 0) << r.err;
    const Machine machine = interpret(f.read("out.gcode"));
    EXPECT_EQ(machine.error, ""); // among others: the pen is up at every M0
    // The pauses at which the pen changes, and what each pen draws between them.
    std::vector<std::size_t> changes{0};
    for (std::size_t k = 0; k < machine.pauses.size(); ++k) {
      if (!machine.pauseNotes[k].starts_with("next: pen ")) continue;
      ASSERT_LT(changes.size(), 3u) << machine.pauseNotes[k];
      EXPECT_TRUE(machine.pauseNotes[k].starts_with(nextPens[changes.size() - 1])) << machine.pauseNotes[k];
      changes.push_back(machine.pauses[k]);
    }
    ASSERT_EQ(changes.size(), 3u);
    changes.push_back(machine.strokes.size());
    const std::string svg = f.read("out.svg");
    for (std::size_t pen = 1; pen <= 3; ++pen) {
      SCOPED_TRACE(pen);
      Machine drawn;
      drawn.strokes.assign(machine.strokes.begin() + static_cast<std::ptrdiff_t>(changes[pen - 1]),
                           machine.strokes.begin() + static_cast<std::ptrdiff_t>(changes[pen]));
      EXPECT_GT(drawn.strokes.size(), 0u);
      expectSameStrokes(penStrokes(svg, pen), drawn, pageHeight(svg));
    }
  }
  // --split: one file a part and pen, named by both.
  ASSERT_EQ(f.plot("--fit 100x80mm --pen 0.4mm " + pens + " out.svg").status, 0);
  ASSERT_EQ(f.plot("--fit 100x80mm --pen 0.4mm --split 1000mm --format gcode " + pens + " out.gcode").status,
            0);
  const std::string svg = f.read("out.svg");
  const std::string files[] = {"out-1-cyan.gcode", "out-2-8b4513.gcode", "out-3-black.gcode"};
  for (std::size_t pen = 1; pen <= 3; ++pen) {
    SCOPED_TRACE(files[pen - 1]);
    const Machine machine = interpret(f.read(files[pen - 1]));
    EXPECT_EQ(machine.error, "");
    EXPECT_EQ(machine.pauses.size(), 0u);
    expectSameStrokes(penStrokes(svg, pen), machine, pageHeight(svg));
  }
}

// ---- HPGL -----------------------------------------------------------------------------------------------

using Units = std::vector<std::pair<long long, long long>>;

struct Plotter {
  std::vector<Units> strokes; // in plotter units, y up
  std::string error;
};

// HPGL as a plotter reads it: instructions ended by ';', only those brenvik-plot writes known, every
// coordinate a whole number.
Plotter readHpgl(const std::string& text) {
  Plotter p;
  std::vector<std::string> instructions;
  std::string current;
  for (char c : text) {
    if (c == ';') {
      instructions.push_back(current);
      current.clear();
    } else if (c != '\n') {
      current += c;
    }
  }
  if (!current.empty()) p.error = "an unended instruction: " + current;
  if (instructions.size() < 4 || instructions[0] != "IN" || instructions[1] != "SP1" ||
      instructions[instructions.size() - 2] != "PU" || instructions.back() != "SP0")
    p.error = "not IN, SP1, ..., PU, SP0";
  std::pair<long long, long long> at{0, 0};
  bool down = false;
  for (const std::string& instruction : instructions) {
    const std::string code = instruction.substr(0, 2);
    if (code == "IN" || code == "SP") {
      if (instruction != "IN" && instruction != "SP1" && instruction != "SP0")
        p.error = "an unknown instruction: " + instruction;
      continue;
    }
    std::vector<long long> numbers;
    std::istringstream words(instruction.substr(2));
    for (std::string word; std::getline(words, word, ',');) {
      if (word.empty() || word.find_first_not_of("-0123456789") != std::string::npos)
        p.error = "not a whole number: " + instruction;
      else
        numbers.push_back(std::stoll(word));
    }
    if (numbers.size() % 2 != 0) p.error = "an odd number of coordinates: " + instruction;
    if (code == "PU") {
      down = false;
      if (numbers.size() == 2) at = {numbers[0], numbers[1]};
    } else if (code == "PD") {
      if (!down) p.strokes.push_back({at});
      down = true;
      for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        at = {numbers[i], numbers[i + 1]};
        p.strokes.back().push_back(at);
      }
    } else {
      p.error = "an unknown instruction: " + instruction;
    }
  }
  return p;
}

// The SVG strokes (millimetres, y down from `height`) in plotter units, as a plotter takes them:
// each point rounded to the nearest unit, points that land where the last one did left out.
std::vector<Units> inPlotterUnits(const std::vector<Polyline>& svg, double height) {
  std::vector<Units> strokes;
  for (const Polyline& stroke : svg) {
    Units units;
    for (const Point& p : stroke) {
      const double x = static_cast<double>(std::llround(p.x * 1000)) / 25;
      const double y = static_cast<double>(std::llround((height - p.y) * 1000)) / 25;
      const std::pair<long long, long long> u{std::llround(x), std::llround(y)};
      if (units.empty() || units.back() != u) units.push_back(u);
    }
    strokes.push_back(units);
  }
  return strokes;
}

TEST(PlotProgram, HpglDrawsWhatTheSvgDocumentDraws) {
  Folder f("hpgl");
  f.write("d.svg", dotFile(80));
  f.write("t.cyc", tourFile(80));
  for (const std::string style : {"line", "ribbon-pen", "ribbon"}) {
    SCOPED_TRACE(style);
    const std::string common = "--style " + style + " --fit 100x80mm --pen 0.4mm ";
    ASSERT_EQ(f.plot(common + "d.svg t.cyc out.svg").status, 0);
    Outcome r = f.plot(common + "--format hpgl d.svg t.cyc out.hpgl");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(", HPGL, "), std::string::npos) << r.err;
    const Plotter plotter = readHpgl(f.read("out.hpgl"));
    EXPECT_EQ(plotter.error, "");
    EXPECT_GT(plotter.strokes.size(), 0u);
    const std::string svg = f.read("out.svg");
    EXPECT_EQ(plotter.strokes, inPlotterUnits(svgStrokes(svg), pageHeight(svg)));
  }
}

} // namespace
