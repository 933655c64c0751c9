#include "drawing/tour_reader.hpp"

#include <gtest/gtest.h>

#include <string>

namespace brenvik {
namespace {

TourRead readText(const std::string& text, std::int32_t dots, TourOrder& tour) {
  PieceReader reader;
  openPieceMemory(reader, text);
  return readTourEntries(reader, dots, tour);
}

TEST(ReadTourEntries, LinesBecomeEntries) {
  TourOrder tour;
  // An empty line is entry 0; a 127-character line is two entries; a missing last line end is fine.
  EXPECT_EQ(readText("2\n\n" + std::string(126, ' ') + "1\n3", 5, tour), TourRead::ok);
  EXPECT_EQ(tour.index, (std::vector<std::int32_t>{2, 0, 1, 0, 3}));
  EXPECT_EQ(readText("", 0, tour), TourRead::ok);
  EXPECT_EQ(tour.n, 0);
}

TEST(ReadTourEntries, LengthIsCheckedBeforeRange) {
  TourOrder tour;
  EXPECT_EQ(readText("3\n0\n1\n2\n", 3, tour), TourRead::lengthMismatch);
  EXPECT_EQ(tour.n, 4);
  EXPECT_EQ(readText("0\n1\n3\n", 3, tour), TourRead::outOfRange);
  EXPECT_EQ(tour.firstBadEntry, 3);
  EXPECT_EQ(readText("0\n-1\n4294967297\n", 3, tour), TourRead::outOfRange);
  EXPECT_EQ(tour.firstBadEntry, 2);
}

TEST(ReadTourEntries, CountsALongFileWithoutHoldingIt) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "0\n";
  TourOrder tour;
  EXPECT_EQ(readText(text, 3, tour), TourRead::lengthMismatch);
  EXPECT_EQ(tour.n, 100000);
  EXPECT_LE(tour.index.capacity(), 3u);
}

} // namespace
} // namespace brenvik
