#include "dots/position_table.hpp"

#include <gtest/gtest.h>

namespace brenvik {
namespace {

TEST(PositionTable, EmptyTableHasTheMarginCanvasAndDoesNotMove) {
  PositionTable table;
  ASSERT_TRUE(createPositionTable(table));
  auto canvas = canvasSize(table.extent);
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->width, 20);
  EXPECT_EQ(canvas->height, 20);
  translateToMargin(table);
  EXPECT_EQ(table.count, 0);
}

TEST(PositionTable, OneDotMovesToTheMargin) {
  PositionTable table;
  ASSERT_TRUE(createPositionTable(table));
  storePosition(table, 57.2, 12.9, 3);
  auto canvas = canvasSize(table.extent);
  EXPECT_EQ(canvas->width, 20);
  EXPECT_EQ(canvas->height, 20);
  translateToMargin(table);
  EXPECT_EQ(table.storage[0].x, 10);
  EXPECT_EQ(table.storage[0].y, 10);
  EXPECT_EQ(table.storage[0].r, 3);
}

TEST(PositionTable, CanvasIsTruncatedAndDotsKeepTheirFractions) {
  PositionTable table;
  ASSERT_TRUE(createPositionTable(table));
  storePosition(table, 103.9, 5, 1);
  storePosition(table, 3.25, 5, 1);
  storePosition(table, 3.25, 7, 1); // same x: neither bound changes
  EXPECT_EQ(table.extent.minX, 3.25);
  EXPECT_EQ(table.extent.maxX, 103.9);
  EXPECT_EQ(canvasSize(table.extent)->width, 120);
  EXPECT_EQ(canvasSize(table.extent)->height, 22);
  translateToMargin(table);
  EXPECT_EQ(table.storage[1].x, 10);
  EXPECT_DOUBLE_EQ(table.storage[0].x, 110.65);
}

TEST(PositionTable, CanvasThatDoesNotFitThirtyTwoBitsIsRefused) {
  Extent fits{0, 0, 2147483627.0, 0, false};
  Extent tooWide{0, 0, 2147483628.0, 0, false};
  Extent tooTall{0, 0, 0, 1e199, false};
  EXPECT_EQ(canvasSize(fits)->width, 2147483647);
  EXPECT_FALSE(canvasSize(tooWide));
  EXPECT_FALSE(canvasSize(tooTall));
}

TEST(PositionTable, TheStoreThatFillsTheLastRecordEndsTheRun) {
  PositionTable table;
  ASSERT_TRUE(createPositionTable(table));
  for (int i = 0; i < POSITION_CAPACITY - 2; ++i) ASSERT_TRUE(storePosition(table, i, 0, 0));
  EXPECT_TRUE(storePosition(table, 1, 1, 1));
  EXPECT_EQ(table.count, 254999);
  EXPECT_FALSE(storePosition(table, 1, 1, 1));
}

} // namespace
} // namespace brenvik
