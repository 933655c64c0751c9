// Lengths with units, the page fit, and the command line of brenvik-plot.

#include "plot/command_line.hpp"
#include "plot/page.hpp"
#include "plot/units.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brenvik::plot {
namespace {

TEST(Units, ReadsLengthsWithTheirUnits) {
  struct Row {
    std::string text;
    std::optional<double> millimetres; // none: refused
  };
  const std::vector<Row> rows = {
      {"210mm", 210}, {"2.5cm", 25}, {"1in", 25.4},  {"72pt", 25.4}, {"96px", 25.4},
      {"0mm", 0},     {"1e1mm", 10}, {"0.3mm", 0.3}, {"mm", {}},     {"10", {}},
      {"-1mm", {}},   {"1 mm", {}},  {"1mmm", {}},   {"infmm", {}},  {"nanmm", {}},
      {"+1mm", {}},   {"1MM", {}},   {"", {}},       {"12km", {}},   {"1.mm", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::optional<Length> length = parseLength(row.text);
    ASSERT_EQ(length.has_value(), row.millimetres.has_value());
    if (length) {
      EXPECT_NEAR(convertLength(*length, Unit::mm), *row.millimetres, 1e-12);
    }
  }
  EXPECT_EQ(parseLength("12", Unit::cm)->unit, Unit::cm);
}

TEST(Units, ReadsAPageFit) {
  struct Row {
    std::string text;
    bool valid;
    double width = 0; // in the height's unit
    double height = 0;
    Unit unit = Unit::mm;
  };
  const std::vector<Row> rows = {
      {"210x297mm", true, 210, 297, Unit::mm},
      {"210mmx297mm", true, 210, 297, Unit::mm},
      {"800x600px", true, 800, 600, Unit::px},
      {"800pxx600px", true, 800, 600, Unit::px},
      {"8.5inx11in", true, 8.5, 11, Unit::in},
      {"21cmx297mm", true, 210, 297, Unit::mm},
      {"210x297", false},
      {"x297mm", false},
      {"210mm", false},
      {"210x-297mm", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::optional<PageFit> fit = parsePageFit(row.text);
    ASSERT_EQ(fit.has_value(), row.valid);
    if (!fit) continue;
    EXPECT_EQ(fit->height.unit, row.unit);
    EXPECT_NEAR(convertLength(fit->width, row.unit), row.width, 1e-12);
    EXPECT_NEAR(convertLength(fit->height, row.unit), row.height, 1e-12);
  }
}

ParsedCommandLine parse(std::vector<std::string_view> words) {
  return parseCommandLine(words);
}

TEST(PlotCommandLine, TakesOptionsInBothSpellings) {
  ParsedCommandLine p =
      parse({"--style", "ribbon-pen", "--fit=210x297mm", "--margin", "5mm", "--pen=0.5mm", "--split",
             "1000mm", "--tolerance", "0.01", "--threads", "3", "a.svg", "a.cyc", "out.svg"});
  ASSERT_FALSE(p.usageError) << *p.usageError;
  EXPECT_EQ(p.line.style, Style::ribbonPen);
  EXPECT_EQ(documentUnit(p.line), Unit::mm);
  EXPECT_EQ(p.line.margin.value, 5);
  EXPECT_EQ(p.line.pen.value, 0.5);
  EXPECT_EQ(p.line.split->value, 1000);
  EXPECT_EQ(p.line.tolerance, 0.01);
  EXPECT_EQ(p.line.threads, 3u);
  EXPECT_EQ(p.line.outFile, "out.svg");
  EXPECT_EQ(documentUnit(parse({"--width", "8in", "a", "b", "c"}).line), Unit::in);
  EXPECT_EQ(documentUnit(parse({"a", "b", "c"}).line), Unit::px);
  EXPECT_EQ(parse({"--help"}).askedFor, AskedFor::help);
  EXPECT_EQ(parse({"--version", "x"}).askedFor, AskedFor::version);
}

TEST(PlotCommandLine, TakesPensInPairs) {
  const ParsedCommandLine p =
      parse({"--colours", "#000000,#FFFF00", "k.svg", "k.cyc", "c.svg", "c.cyc", "out"});
  ASSERT_FALSE(p.usageError) << *p.usageError;
  ASSERT_EQ(p.line.pens.size(), 2u);
  EXPECT_EQ(p.line.pens[1].dotsFile, "c.svg");
  EXPECT_EQ(p.line.pens[1].tourFile, "c.cyc");
  EXPECT_EQ(p.line.outFile, "out");
  EXPECT_EQ(p.line.colours, (std::vector<Rgb>{{0, 0, 0}, {255, 255, 0}}));
}

TEST(PlotCommandLine, RefusesBadPens) {
  const std::vector<std::string_view> nine(19, "f");
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{"--colours", "#ff0000,#00ff00", "a", "b", "c"}, "--colours names 2 colours for 1 pen"},
      {{"--colours", "#ff0000,#00ff00,#0000ff,#000000", "a", "b", "c", "d", "e"},
       "--colours names 4 colours for 2 pens"},
      {{"--colours", "#ff0000,blue", "a", "b", "c", "d", "e"},
       "--colours needs colours #rrggbb separated by commas, not \"#ff0000,blue\""},
      {{"--colours", "#ff000,#00ff00", "a", "b", "c", "d", "e"},
       "--colours needs colours #rrggbb separated by commas, not \"#ff000,#00ff00\""},
      {{"--colours", "#ff0000,,#0000ff", "a", "b", "c", "d", "e", "f", "g"},
       "--colours needs colours #rrggbb separated by commas, not \"#ff0000,,#0000ff\""},
      {{"a", "b", "c", "d", "e", "f"}, "too many file names"},
      {nine, "at most 8 pens (DOTS TOUR pairs), not 9"},
  };
  for (const auto& [words, problem] : cases) {
    SCOPED_TRACE(problem);
    const ParsedCommandLine parsed = parse(words);
    ASSERT_TRUE(parsed.usageError.has_value());
    EXPECT_EQ(*parsed.usageError, problem);
  }
}

TEST(PlotCommandLine, RefusesWhatMakesNoSense) {
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{}, "DOTS, TOUR and OUT are needed"},
      {{"a", "b"}, "DOTS, TOUR and OUT are needed"},
      {{"a", "b", "c", "d"}, "too many file names"},
      {{"--style", "dots", "a", "b", "c"}, "--style is line, ribbon or ribbon-pen, not \"dots\""},
      {{"--width", "210", "a", "b", "c"},
       "--width needs a length with a unit (mm, cm, in, pt or px), not \"210\""},
      {{"--width", "a", "b", "c"}, "--width needs a length with a unit (mm, cm, in, pt or px), not \"a\""},
      {{"--fit", "210mm", "a", "b", "c"}, "--fit needs WxH with a unit, such as 210x297mm, not \"210mm\""},
      {{"--fit", "210x297mm", "--width", "10mm", "a", "b", "c"},
       "--fit sets the whole page: give it without --width and --height"},
      {{"--pen", "0mm", "a", "b", "c"}, "--pen needs a width above 0"},
      {{"--split", "0mm", "a", "b", "c"}, "--split needs a length above 0"},
      {{"--split", "1m", "a", "b", "c"},
       "--split needs a length with a unit (mm, cm, in, pt or px), not \"1m\""},
      {{"--style", "ribbon", "--split", "1000mm", "a", "b", "c"},
       "--split is for pens: --style line or ribbon-pen"},
      {{"--tolerance", "0", "a", "b", "c"}, "--tolerance needs a positive number of dot units, not \"0\""},
      {{"--tolerance", "nan", "a", "b", "c"},
       "--tolerance needs a positive number of dot units, not \"nan\""},
      {{"--threads", "0", "a", "b", "c"}, "--threads needs a whole number from 1 to 256, not \"0\""},
      {{"--frobnicate", "a", "b", "c"}, "unknown option --frobnicate"},
      {{"a", "b", "c", "--margin"}, "--margin needs a value"},
  };
  for (const auto& [words, problem] : cases) {
    std::string line;
    for (std::string_view w : words) line.append(w).append(" ");
    SCOPED_TRACE(line);
    const ParsedCommandLine parsed = parse(words);
    ASSERT_TRUE(parsed.usageError.has_value());
    EXPECT_EQ(*parsed.usageError, problem);
  }
}

TEST(PageLayout, MeasuresTheMarginFromTheInk) {
  // Dots from (10, 20) to (110, 70), radii up to 5: ink 110 by 60 with the discs.
  const Positions stops = {{10, 20, 5}, {110, 70, 5}, {60, 45, 1}};
  CommandLine line;
  line.margin = {10, Unit::mm};
  line.width = Length{150, Unit::mm};
  PageLayout layout;
  ASSERT_FALSE(layoutPage(line, inkBounds(stops, true), 0, layout));
  EXPECT_EQ(layout.unit, Unit::mm);
  EXPECT_DOUBLE_EQ(layout.scale, 130.0 / 110.0);
  EXPECT_DOUBLE_EQ(layout.width, 150);
  EXPECT_DOUBLE_EQ(layout.height, 60 * 130.0 / 110.0 + 20);
  EXPECT_DOUBLE_EQ(5 * layout.scale + layout.offsetX, 10); // the leftmost disc's edge
  EXPECT_DOUBLE_EQ(15 * layout.scale + layout.offsetY, 10);

  // A page that fits: the drawing is centred along the side with room to spare.
  line.width.reset();
  line.fit = PageFit{{210, Unit::mm}, {297, Unit::mm}};
  ASSERT_FALSE(layoutPage(line, inkBounds(stops, true), 0, layout));
  EXPECT_DOUBLE_EQ(layout.scale, 190.0 / 110.0);
  EXPECT_DOUBLE_EQ(layout.height, 297);
  EXPECT_DOUBLE_EQ(15 * layout.scale + layout.offsetY, (297 - 60 * layout.scale) / 2);

  // Without a size one dot unit is one px, and a line's pen adds half its width around the centres.
  CommandLine plain;
  ASSERT_FALSE(layoutPage(plain, inkBounds(stops, false), 0.5, layout));
  EXPECT_EQ(layout.unit, Unit::px);
  EXPECT_DOUBLE_EQ(layout.scale, 1);
  EXPECT_DOUBLE_EQ(layout.width, 100 + 21);
  EXPECT_DOUBLE_EQ(10 + layout.offsetX, 10.5);

  // One dot has no extent to scale: it keeps one px per unit, centred on the page.
  CommandLine one;
  one.fit = PageFit{{100, Unit::px}, {50, Unit::px}};
  ASSERT_FALSE(layoutPage(one, inkBounds({{7, 7, 0}}, false), 0, layout));
  EXPECT_DOUBLE_EQ(layout.scale, 1);
  EXPECT_DOUBLE_EQ(7 + layout.offsetX, 50);

  one.margin = {30, Unit::px};
  EXPECT_TRUE(layoutPage(one, inkBounds(stops, true), 0, layout).has_value());
}

} // namespace
} // namespace brenvik::plot
