// brenvik-plot as a user runs it: files, exit status, standard output and error; and its ribbons
// rendered beside brenvik's +w drawing of the same tour.

#include "bench/raster_compare.hpp"
#include "tests/plot/plot_program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using e2e::oneLine;
using e2e::Outcome;
using plot_program::Dot;
using plot_program::dotFile;
using plot_program::Folder;
using plot_program::tourFile;

struct SmallCase {
  std::string name;
  std::vector<Dot> dots;
};

std::vector<SmallCase> smallCases() {
  return {
      {"two_dots", {{10, 10, 2}, {30, 10, 4}}},
      {"zero_length_edge", {{10, 10, 2}, {10, 10, 2}, {25, 18, 1}}},
      {"collinear", {{10, 10, 1}, {20, 10, 2}, {30, 10, 0.5}, {45, 10, 1.5}}},
      {"close_passes", plot_program::spiral(90, 0.3)},
      {"huge_radius", {{100, 100, 300}, {103, 101, 0.5}, {106, 100, 0.5}}},
  };
}

TEST(PlotProgram, DrawsTheLineInRealUnits) {
  Folder f("line");
  f.write("d.svg", dotFile({{10, 10, 2}, {30, 10, 4}}));
  f.write("t.cyc", tourFile(2));
  Outcome r = f.plot("--pen 1px d.svg t.cyc out.svg");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(f.read("out.svg"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"41px\" height=\"21px\" "
            "viewBox=\"0 0 41 21\">\n"
            "<g fill=\"none\" stroke=\"black\" stroke-width=\"1\" stroke-linecap=\"round\" "
            "stroke-linejoin=\"round\">\n"
            " <path d=\"M10.5 10.5l20 0z\"/>\n"
            "</g>\n"
            "</svg>\n");
  EXPECT_TRUE(r.err.starts_with("brenvik-plot: 2 dots, line, 41 x 21 px, ink 40 px, pen-up 0 px, 1 pen lift, "
                                "plot time 1.3 s, 1 path, "))
      << r.err;
  EXPECT_TRUE(oneLine(r.err) && r.err.ends_with(" s\n")) << r.err;

  // The same on A4 in millimetres: the drawing scaled to 190 mm between 10 mm margins, centred.
  r = f.plot("--fit 210x297mm --margin 10mm --pen 0mm d.svg t.cyc a4.svg");
  EXPECT_EQ(r.status, 2); // a pen needs a width
  r = f.plot("--fit 210x297mm --margin 10mm --pen 2mm d.svg t.cyc a4.svg");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string a4 = f.read("a4.svg");
  EXPECT_NE(a4.find("width=\"210mm\" height=\"297mm\" viewBox=\"0 0 210 297\""), std::string::npos) << a4;
  EXPECT_NE(a4.find("stroke-width=\"2\""), std::string::npos);
  EXPECT_NE(a4.find(" <path d=\"M11 148.5l188 0z\"/>"), std::string::npos) << a4;

  // Coordinates are rounded to thousandths as exactly as brenvik's own numbers: 12.0625 is a tie, and
  // goes to the even 12.062; the next step is then 1.938.
  f.write("tie.svg", dotFile({{0, 0, 1}, {1.0625, 2.5, 1}, {3, 0.1875, 1}}));
  f.write("tie.cyc", tourFile(3));
  ASSERT_EQ(f.plot("--pen 2px tie.svg tie.cyc tie.out.svg").status, 0);
  const std::string tie = f.read("tie.out.svg");
  EXPECT_NE(tie.find(" <path d=\"M11 11l1.062 2.5 1.938-2.312z\"/>"), std::string::npos) << tie;
}

TEST(PlotProgram, DrawsSmallCasesInEveryStyle) {
  for (const SmallCase& c : smallCases()) {
    for (const std::string style : {"line", "ribbon", "ribbon-pen"}) {
      SCOPED_TRACE(c.name + " " + style);
      Folder f(c.name + "_" + style);
      f.write("d.svg", dotFile(c.dots));
      f.write("t.cyc", tourFile(c.dots.size()));
      Outcome r = f.plot("--style " + style + " --width 100mm --pen 2mm d.svg t.cyc out.svg");
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_TRUE(oneLine(r.err)) << r.err;
      EXPECT_NE(r.err.find(", " + style + ", 100 x "), std::string::npos) << r.err;
      EXPECT_EQ(f.names(), (std::vector<std::string>{"d.svg", "out.svg", "t.cyc"}));
      const std::string document = f.read("out.svg");
      EXPECT_TRUE(document.starts_with("<?xml")) << document.substr(0, 200);
      EXPECT_TRUE(document.ends_with("</svg>\n"));
      EXPECT_NE(document.find("<path d=\"M"), std::string::npos);
    }
  }
}

TEST(PlotProgram, SplitsTheInkIntoLayers) {
  Folder f("split");
  f.write("d.svg", dotFile({{10, 10, 1}, {30, 10, 1}, {30, 20, 1}}));
  f.write("t.cyc", tourFile(3));
  Outcome r = f.plot("--pen 1px --split 25px d.svg t.cyc out.svg");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(", 3 paths, 3 parts, "), std::string::npos) << r.err;
  const std::string document = f.read("out.svg");
  EXPECT_NE(document.find(" xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\""),
            std::string::npos);
  const std::string style = " fill=\"none\" stroke=\"black\" stroke-width=\"1\" stroke-linecap=\"round\" "
                            "stroke-linejoin=\"round\">\n";
  EXPECT_NE(document.find("<g inkscape:groupmode=\"layer\" id=\"layer1\" inkscape:label=\"1 (25 px)\"" +
                          style + " <path d=\"M10.5 10.5l20 0 0 5\"/>\n</g>\n"),
            std::string::npos)
      << document;
  EXPECT_NE(document.find("<g inkscape:groupmode=\"layer\" id=\"layer2\" inkscape:label=\"2 (25 px)\"" +
                          style + " <path d=\"M30.5 15.5l0 5-17.889-8.944\"/>\n</g>\n"),
            std::string::npos)
      << document;
  EXPECT_NE(document.find("<g inkscape:groupmode=\"layer\" id=\"layer3\" inkscape:label=\"3 (2.361 px)\"" +
                          style + " <path d=\"M12.611 11.556l-2.111-1.056\"/>\n</g>\n"),
            std::string::npos)
      << document;
}

TEST(PlotProgram, FailsWithOneLine) {
  Folder f("failures");
  f.write("d.svg", dotFile({{10, 10, 2}, {30, 10, 4}}));
  f.write("t.cyc", tourFile(2));
  f.write("long.cyc", tourFile(3));
  f.write("far.cyc", "0\n7\n");
  f.write("bad.svg", "<circle cx=\"1\" cy=\"2\"/>\n");
  f.write("vast.svg", "<circle cx=\"1" + std::string(150, '0') + "\" cy=\"2\" r=\"1\"/>\n" +
                          "<circle cx=\"1\" cy=\"2\" r=\"1\"/>\n");
  struct Row {
    std::string arguments;
    int status;
    std::string err;
  };
  const std::vector<Row> rows = {
      {"bad.svg t.cyc out.svg", 1,
       "brenvik-plot: bad.svg: a line that mentions circle lacks cx=\", cy=\" or r=\"\n"},
      {"d.svg missing.cyc out.svg", 1, "brenvik-plot: missing.cyc: No such file or directory\n"},
      {"d.svg long.cyc out.svg", 1, "brenvik-plot: long.cyc: 3 entries for 2 dots\n"},
      {"d.svg far.cyc out.svg", 1, "brenvik-plot: far.cyc: line 2 names no dot\n"},
      {"d.svg t.cyc", 2,
       "brenvik-plot: DOTS, TOUR and OUT are needed\n"
       "usage: brenvik-plot [options] DOTS TOUR [DOTS TOUR]... OUT\n"},
      {"--width 10 d.svg t.cyc out.svg", 2,
       "brenvik-plot: --width needs a length with a unit (mm, cm, in, pt or px), not \"10\"\n"
       "usage: brenvik-plot [options] DOTS TOUR [DOTS TOUR]... OUT\n"},
      {"--fit 30x30px --margin 15px d.svg t.cyc out.svg", 1,
       "brenvik-plot: the margin and the pen leave no room on the page\n"},
      {"vast.svg t.cyc out.svg", 1, "brenvik-plot: the drawing spans too many thousandths of a unit\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments);
    Outcome r = f.plot(row.arguments);
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.err, row.err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(f.names(),
              (std::vector<std::string>{"bad.svg", "d.svg", "far.cyc", "long.cyc", "t.cyc", "vast.svg"}));
  }
}

TEST(PlotProgram, ReadsEveryTourFormat) {
  Folder f("tour_formats");
  f.write("d.svg", dotFile({{10, 10, 2}, {30, 10, 4}, {30, 25, 1}}));
  // One tour, 2 0 1, in each format: the same drawing, byte for byte.
  f.write("brenvik.cyc", "2\n0\n1\n");
  f.write("tsplib.tour",
          "NAME : d\nCOMMENT : by hand\nTYPE : TOUR\nDIMENSION : 3\nTOUR_SECTION\n3\n1\n2\n-1\nEOF\n");
  f.write("list.txt", "3\n2 0 1\n");
  ASSERT_EQ(f.plot("--pen 1px d.svg brenvik.cyc brenvik.svg").status, 0);
  const std::string drawing = f.read("brenvik.svg");
  EXPECT_NE(drawing.find(" <path d=\"M30.5 25.5l-20-15 20 0z\"/>"), std::string::npos) << drawing;
  for (const std::string tour : {"tsplib.tour", "list.txt"}) {
    SCOPED_TRACE(tour);
    Outcome r = f.plot("--pen 1px d.svg " + tour + " out.svg");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(f.read("out.svg"), drawing);
    std::filesystem::remove(f.path("out.svg"));
  }

  struct Row {
    std::string name;
    std::string text;
    std::string err;
  };
  const std::vector<Row> rows = {
      {"twice.cyc", "0\n1\n0\n", "dot 0 on line 1 and again on line 3"},
      {"other.tour", "NAME : d\nTYPE : TSP\nTOUR_SECTION\n1 2 3 -1\n", "line 2: TYPE TSP, not TOUR"},
      {"size.tour", "DIMENSION : 4\nTOUR_SECTION\n1 2 3 -1\n", "line 1: DIMENSION 4 for 3 dots"},
      {"twice.tour", "TOUR_SECTION\n3\n1\n3\n-1\n", "node 3 on line 2 and again on line 4"},
      {"far.txt", "3\n2 0 5\n", "line 2 names no dot"},
      {"twice.txt", "3\n2 0 2\n", "dot 2 on line 2 and again on line 2"},
      {"page.svg", "<svg/>\n", "line 1 is in no tour format (a dot index, a count or a TSPLIB keyword)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    f.write(row.name, row.text);
    Outcome r = f.plot("d.svg " + row.name + " out.svg");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "brenvik-plot: " + row.name + ": " + row.err + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(f.path("out.svg")));
  }
}

// ---- renderings -------------------------------------------------------------------------------------

bool haveRenderer() {
  return std::system("command -v rsvg-convert >/dev/null 2>&1") == 0;
}

raster::InkMap render(const Folder& f, const std::string& document, const std::string& png) {
  const std::string command =
      "cd '" + f.root.string() + "' && rsvg-convert -z 4 -b white '" + document + "' -o '" + png + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return raster::readInk(f.path(png).string());
}

// brenvik's document redrawn on brenvik-plot's page: brenvik puts the smallest centre coordinates at
// 10, brenvik-plot (without a size, one unit to the px) the ink's edge at its 10 px margin.
std::string onPlotPage(const std::string& brenvikDocument, const std::vector<Dot>& dots,
                       const std::string& plotDocument) {
  double shiftX = 0;
  double shiftY = 0;
  double minX = dots[0].x;
  double minY = dots[0].y;
  double inkX = dots[0].x - dots[0].r;
  double inkY = dots[0].y - dots[0].r;
  for (const Dot& d : dots) {
    minX = std::min(minX, d.x);
    minY = std::min(minY, d.y);
    inkX = std::min(inkX, d.x - d.r);
    inkY = std::min(inkY, d.y - d.r);
  }
  shiftX = minX - inkX;
  shiftY = minY - inkY;
  std::smatch size;
  std::regex_search(plotDocument, size, std::regex("width=\"([0-9.]+)px\" height=\"([0-9.]+)px\""));
  char frame[300];
  std::snprintf(frame, sizeof frame, "width=\"%spx\" height=\"%spx\" viewBox=\"%.6f %.6f %s %s\"",
                size[1].str().c_str(), size[2].str().c_str(), -shiftX, -shiftY, size[1].str().c_str(),
                size[2].str().c_str());
  return std::regex_replace(brenvikDocument,
                            std::regex("width=\"\\d+px\" height=\"\\d+px\" viewBox=\"0 0 \\d+ \\d+\""), frame,
                            std::regex_constants::format_first_only);
}

TEST(PlotRendering, RibbonCoversWhatBrenvikDraws) {
  ASSERT_TRUE(haveRenderer()) << "rsvg-convert is missing: install librsvg2-bin";
  for (const SmallCase& c : smallCases()) {
    if (c.name == "huge_radius") continue; // brenvik's canvas ignores the radii and cuts that disc off
    SCOPED_TRACE(c.name);
    // Where brenvik's shapes overlap, their antialiased edges add up to a little more ink; drawn
    // larger, that seam weighs less against the whole.
    std::vector<Dot> dots = c.dots;
    for (Dot& d : dots) d = {d.x * 4, d.y * 4, d.r * 4};
    Folder f("render_" + c.name);
    f.write("d.svg", dotFile(dots));
    f.write("t.cyc", tourFile(dots.size()));
    ASSERT_EQ(f.plot("--style ribbon d.svg t.cyc ribbon.svg").status, 0);
    ASSERT_EQ(f.run(BRENVIK_EXE, "d.svg t.cyc +w").status, 0);
    const std::string ribbon = f.read("ribbon.svg");
    f.write("brenvik.svg", onPlotPage(f.read("tsp_art.svg"), dots, ribbon));
    f.write("evenodd.svg", std::regex_replace(ribbon, std::regex("<g fill=\"black\""),
                                              "<g fill-rule=\"evenodd\" fill=\"black\""));
    const raster::InkMap mine = render(f, "ribbon.svg", "ribbon.png");
    const raster::InkMap theirs = render(f, "brenvik.svg", "brenvik.png");
    const raster::InkMap evenOdd = render(f, "evenodd.svg", "evenodd.png");
    ASSERT_GT(mine.width, 0u);
    EXPECT_GE(raster::inkOverlap(mine, theirs), 0.99) << raster::inkOverlap(mine, theirs);
    EXPECT_EQ(raster::inkOverlap(mine, evenOdd), 1.0);
  }
}

// ribbon-pen on every small case, each ribbon wider than the pen throughout: the pen's ink covers the
// ribbon, none lands outside it, and nothing wider than a sliver stays blank. Rendered at four times
// the scale; the slack is a pixel of antialiasing and the discs' polygons, which ribbon-pen makes to
// within a twentieth of the pen.
TEST(PlotRendering, RibbonPenFillsTheRibbonWithoutInkOutside) {
  ASSERT_TRUE(haveRenderer()) << "rsvg-convert is missing: install librsvg2-bin";
  for (const SmallCase& c : smallCases()) {
    SCOPED_TRACE(c.name);
    Folder f("render_pen_" + c.name);
    // Half a pixel, narrower than the narrowest ribbon; for the huge disc a pen that takes 75 rings to
    // fill it, not 600.
    const double pen = c.name == "huge_radius" ? 4 : 0.5;
    f.write("d.svg", dotFile(c.dots));
    f.write("t.cyc", tourFile(c.dots.size()));
    ASSERT_EQ(f.plot("--style ribbon d.svg t.cyc ribbon.svg").status, 0);
    Outcome r = f.plot("--style ribbon-pen --pen " + std::to_string(pen) + "px d.svg t.cyc pen.svg");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find(", pen-up 0 px"), std::string::npos) << r.err; // rings within rings
    const raster::InkMap ribbon = render(f, "ribbon.svg", "ribbon.png");
    const raster::InkMap drawn = render(f, "pen.svg", "pen.png");
    const raster::Coverage covered = raster::coverage(ribbon, drawn);
    EXPECT_GE(covered.covered, 0.99);
    EXPECT_LE(covered.outside, 0.005);
    const raster::PenCheck check = raster::checkPen(ribbon, drawn, 1.0 + 4 * pen / 20);
    EXPECT_EQ(check.outside, 0u);
    EXPECT_LE(check.widestGap, 2.5) << check.widestGap;
  }
}

} // namespace
