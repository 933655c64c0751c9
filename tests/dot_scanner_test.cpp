#include "dots/dot_scanner.hpp"

#include <gtest/gtest.h>

#include <string>

namespace brenvik {
namespace {

struct LineCase {
  const char* name;
  std::string line;
  DotScan result;
  Position dot;
};

TEST(ParseCircleLine, Table) {
  const LineCase cases[] = {
      {"plain", "<circle cx=\"12.5\" cy=\"7\" r=\"1.25\"/>\n", DotScan::ok, {12.5, 7, 1.25}},
      {"indented, no line end", "   <circle cx=\"12.5\" cy=\"7\" r=\"1.25\"/>", DotScan::ok, {12.5, 7, 1.25}},
      {"any order", "<circle r=\"1.25\" cy=\"7\" cx=\"12.5\"/>\n", DotScan::ok, {12.5, 7, 1.25}},
      {"sign reads as 0", "<circle cx=\"-4\" cy=\"+3\" r=\" 2\"/>\n", DotScan::ok, {0, 0, 0}},
      {"exponent and unit stop",
       "<circle cx=\"1e3\" cy=\"2.5px\" r=\"1.2.3\"/>\n",
       DotScan::ok,
       {1, 2.5, 1.2}},
      {"empty and lone stop", "<circle cx=\"\" cy=\".\" r=\".5\"/>\n", DotScan::ok, {0, 0, 0.5}},
      {"name ending in r", "<circle order=\"x\" cx=\"1\" cy=\"2\" r=\"3\"/>\n", DotScan::ok, {1, 2, 0}},
      {"first of each wins",
       "<circle cx=\"1\" cy=\"2\"/><circle cx=\"8\" cy=\"9\" r=\"3\"/>\n",
       DotScan::ok,
       {1, 2, 3}},
      {"value cut by the end", "<circle cx=\"1\" cy=\"2\" r=\"3", DotScan::noMatch, {}},
      {"value ended by the line end", "<circle cx=\"1\" cy=\"2\" r=\"3\n", DotScan::ok, {1, 2, 3}},
      {"cx pattern at the very end commits 0", "circle cy=\"1\" r=\"2\" cx=\"\n", DotScan::ok, {0, 1, 2}},
      {"r pattern at the very end commits nothing", "circle cx=\"1\" cy=\"2\" r=\"\n", DotScan::noMatch, {}},
      {"attributes on the next lines", "<circle\n", DotScan::noMatch, {}},
      {"comment", "<!-- a circle -->\n", DotScan::noMatch, {}},
      {"crlf", "<circle cx=\"1\" cy=\"2\" r=\"3\"/>\r\n", DotScan::ok, {1, 2, 3}},
      {"199 characters",
       "<circle cx=\"" + std::string(199, '1') + "\" cy=\"2\" r=\"3\"/>\n",
       DotScan::ok,
       {1.1111111111111111e198, 2, 3}},
      {"200 characters",
       "<circle cx=\"" + std::string(200, '1') + "\" cy=\"2\" r=\"3\"/>\n",
       DotScan::numberTooLong,
       {}},
      {"200 characters never closed",
       "<circle cy=\"2\" r=\"3\" cx=\"" + std::string(200, '.'),
       DotScan::numberTooLong,
       {}},
  };
  for (const LineCase& c : cases) {
    Position values{-1, -1, -1};
    DotScan result = parseCircleLine(c.line, values);
    EXPECT_EQ(result, c.result) << c.name;
    if (result != DotScan::ok || c.result != DotScan::ok) continue;
    EXPECT_DOUBLE_EQ(values.x, c.dot.x) << c.name;
    EXPECT_EQ(values.y, c.dot.y) << c.name;
    EXPECT_EQ(values.r, c.dot.r) << c.name;
  }
}

TEST(ScanDots, StoresOneDotPerCircleLineAndStopsAtTheFirstBadOne) {
  PositionTable table;
  ASSERT_TRUE(createPositionTable(table));
  std::string text = "<svg>\n<Circle cx=\"5\" cy=\"5\" r=\"5\"/>\n<circle cx=\"1\" cy=\"2\" r=\"3\"/>\n"
                     "<circle cx=\"4\" cy=\"5\" r=\"6\"/>\n<circle/>\n<circle cx=\"7\" cy=\"8\" r=\"9\"/>\n";
  PieceReader reader;
  openPieceMemory(reader, text);
  EXPECT_EQ(scanDots(reader, table), DotScan::noMatch);
  ASSERT_EQ(table.count, 2);
  EXPECT_EQ(table.storage[1].x, 4);
  EXPECT_EQ(table.extent.minX, 1);
  EXPECT_EQ(table.extent.maxY, 5);
}

TEST(ScanDots, SplitsALongLineIntoPieces) {
  // One line of 20 elements, 710 bytes: three pieces, each giving one dot from the first value of each
  // attribute in it, even where that joins two elements (the second piece starts inside element 7's cx).
  std::string line;
  for (int i = 0; i < 20; ++i) line += "<circle cx=\"" + std::to_string(i) + "\" cy=\"1\" r=\"1\" />     ";
  PositionTable table;
  ASSERT_TRUE(createPositionTable(table));
  line += "\n";
  PieceReader reader;
  openPieceMemory(reader, line);
  EXPECT_EQ(scanDots(reader, table), DotScan::ok);
  ASSERT_EQ(table.count, 3);
  EXPECT_EQ(table.storage[0].x, 0);
  EXPECT_EQ(table.storage[1].x, 8);
  EXPECT_EQ(table.storage[2].x, 15);
}

} // namespace
} // namespace brenvik
