#include "dots/pen_colour.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brenvik {
namespace {

TEST(PenColour, CircleFill) {
  const std::pair<std::string, std::optional<Rgb>> cases[] = {
      {"<circle cx=\"1\" cy=\"2\" r=\"3\" fill=\"#00ffff\"/>\n", Rgb{0, 255, 255}},
      {"<circle fill=\"#8B4513\" cx=\"1\" cy=\"2\" r=\"3\"/>", Rgb{0x8b, 0x45, 0x13}},
      {"<circle cx=\"1\" cy=\"2\" r=\"3\"/>\n", std::nullopt},
      {"<circle cx=\"1\" cy=\"2\" r=\"3\" fill=\"none\"/>\n", std::nullopt},
      {"<circle cx=\"1\" cy=\"2\" r=\"3\" fill=\"#00ffff80\"/>\n", std::nullopt},
      {"<circle cx=\"1\" cy=\"2\" r=\"3\" fill=\"#0ff\"/>\n", std::nullopt},
      {"<circle cx=\"1\" cy=\"2\" r=\"3\" fill=\"#00ff", std::nullopt},
  };
  for (const auto& [piece, fill] : cases) EXPECT_EQ(circleFill(piece), fill) << piece;
}

TEST(PenColour, ColourLists) {
  std::vector<Rgb> colours;
  ASSERT_TRUE(readColourList("#000000,#FFfF00,#ff00ff", colours));
  EXPECT_EQ(colours, (std::vector<Rgb>{{0, 0, 0}, {255, 255, 0}, {255, 0, 255}}));
  EXPECT_EQ(colourText(colours[1]), "#ffff00");
  for (const char* bad : {"", ",", "#000000,", "#00000g", "000000", "#000000 ,#ffffff", "#0000000"})
    EXPECT_FALSE(readColourList(bad, colours)) << bad;
}

} // namespace
} // namespace brenvik
