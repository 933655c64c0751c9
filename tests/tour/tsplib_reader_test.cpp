#include "tour/tsplib_reader.hpp"

#include <gtest/gtest.h>

namespace brenvik {
namespace {

TEST(TsplibReader, RecognisesAnInstanceByItsSection) {
  EXPECT_TRUE(looksLikeTsplib("NAME: x\nNODE_COORD_SECTION\n1 0 0\n"));
  EXPECT_TRUE(looksLikeTsplib("NAME : x\r\nNODE_COORD_SECTION \r\n1 0 0\r\n"));
  EXPECT_FALSE(looksLikeTsplib("<circle cx=\"1\" cy=\"2\" r=\"3\"/>\n"));
  EXPECT_FALSE(looksLikeTsplib("COMMENT: no NODE_COORD_SECTION here\n"));
}

TEST(TsplibReader, ReadsHeadersInEveryStyle) {
  struct Case {
    const char* text;
    Metric metric;
    std::size_t nodes;
  };
  const Case cases[] = {
      {"NAME: a\nDIMENSION: 2\nEDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n1 0 0\n2 3 4\nEOF\n",
       Metric::roundedEuclidean, 2},
      {"NAME:a\nDIMENSION:2\nEDGE_WEIGHT_TYPE:EUC_2D\nNODE_COORD_SECTION\n1 0 0\n2 3 4",
       Metric::roundedEuclidean, 2},
      {"NAME : a\nTYPE : TSP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : CEIL_2D\nNODE_COORD_SECTION \n1 1.5 2.25\n2 "
       "1e3 4\n 3   7   8  \nEOF",
       Metric::ceilingEuclidean, 3},
      {"EDGE_WEIGHT_TYPE: EUC_2D\r\nNODE_COORD_SECTION\r\n2 5 5\r\n1 0 0\r\n", Metric::roundedEuclidean, 2},
  };
  for (const Case& c : cases) {
    Instance instance;
    Failure failure = parseTsplib(c.text, "x.tsp", instance);
    ASSERT_FALSE(failure) << *failure;
    EXPECT_EQ(instance.metric, c.metric);
    EXPECT_EQ(instance.points.size(), c.nodes);
  }
}

TEST(TsplibReader, NodeNumbersGiveTheIndices) {
  Instance instance;
  ASSERT_FALSE(
      parseTsplib("EDGE_WEIGHT_TYPE: CEIL_2D\nNODE_COORD_SECTION\n2 5 6\n1 1.5 -2\nEOF\n", "x", instance));
  ASSERT_EQ(instance.points.size(), 2u);
  EXPECT_EQ(instance.points[0].x, 1.5);
  EXPECT_EQ(instance.points[0].y, -2);
  EXPECT_EQ(instance.points[1].x, 5);
}

TEST(TsplibReader, RejectsWhatItCannotSolve) {
  const char* cases[] = {
      "EDGE_WEIGHT_TYPE: GEO\nNODE_COORD_SECTION\n1 0 0\n",
      "EDGE_WEIGHT_TYPE: EXPLICIT\nNODE_COORD_SECTION\n1 0 0\n",
      "NODE_COORD_SECTION\n1 0 0\n",
      "EDGE_WEIGHT_TYPE: EUC_2D\nDIMENSION: 3\nNODE_COORD_SECTION\n1 0 0\n2 1 1\n",
      "EDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n1 0 0\n3 1 1\n",
      "EDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n1 0 0\n1 1 1\n",
      "EDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n1 0 zero\n",
      "EDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n0 0 0\n",
  };
  for (const char* text : cases) {
    Instance instance;
    Failure failure = parseTsplib(text, "bad.tsp", instance);
    ASSERT_TRUE(failure) << text;
    EXPECT_EQ(failure->rfind("bad.tsp: ", 0), 0u) << *failure;
    EXPECT_EQ(failure->find('\n'), std::string::npos) << *failure;
  }
}

TEST(TsplibReader, LengthInTheInstanceMetric) {
  std::vector<Point> points{{0, 0}, {1, 1}, {2, 0}};
  std::vector<std::int32_t> order{0, 1, 2};
  EXPECT_EQ(tourLength(points, Metric::roundedEuclidean, order), 1 + 1 + 2);
  EXPECT_EQ(tourLength(points, Metric::ceilingEuclidean, order), 2 + 2 + 2);
  EXPECT_NEAR(tourLength(points, Metric::euclidean, order), 2 * std::sqrt(2.0) + 2, 1e-12);
}

} // namespace
} // namespace brenvik
