// brenvik-plot with several pens: one layer a pen in its colour, the lightest first, on one page.

#include "tests/plot/plot_program.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::Outcome;
using plot_program::Folder;
using plot_program::PEN_FILES;

const std::string STROKE = "\" fill=\"none\" stroke=\"";
const std::string STROKE_END = "\" stroke-width=\"1\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";

std::string penLayer(int number, const std::string& label, const std::string& colour,
                     const std::string& path) {
  const std::string n = std::to_string(number);
  return "<g inkscape:groupmode=\"layer\" id=\"pen" + n + "\" inkscape:label=\"" + n + " " + label + STROKE +
         colour + STROKE_END + " <path d=\"" + path + "\"/>\n</g>\n";
}

// The paths of k, c and b on the page of the three pens.
const std::string K_PATH = "M15.5 25.5l25 5z";
const std::string C_PATH = "M10.5 10.5l20 0 0 10z";
const std::string B_PATH = "M45.5 12.5l-25 23z";

std::string threePens(const std::string& layers) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" "
         "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" "
         "version=\"1.1\" width=\"56px\" height=\"46px\" viewBox=\"0 0 56 46\">\n" +
         layers + "</svg>\n";
}

// The report with the seconds the run took left out.
std::string withoutSeconds(const std::string& report) {
  return std::regex_replace(report, std::regex(", [0-9.]+ s\n"), ", S s\n",
                            std::regex_constants::format_first_only);
}

TEST(PlotProgram, PensAreLayersInTheirColoursLightestFirst) {
  Folder f("pens");
  plot_program::writePens(f);
  Outcome r = f.plot("--pen 1px " + PEN_FILES + " out.svg");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(f.read("out.svg"),
            threePens(penLayer(1, "cyan", "#00ffff", C_PATH) + penLayer(2, "#8b4513", "#8b4513", B_PATH) +
                      penLayer(3, "black", "black", K_PATH)));
  EXPECT_EQ(withoutSeconds(r.err),
            "brenvik-plot: 7 dots, 3 pens, line, 56 x 46 px, ink 171.292 px, pen-up 67.753 px, 3 pen lifts, "
            "plot time 3.9 s, 3 paths, S s\n"
            "brenvik-plot: pen 1 of 3, cyan #00ffff: 3 dots, ink 52.361 px, 1 pen lift, plot time 1.4 s\n"
            "brenvik-plot: pen 2 of 3, #8b4513: 2 dots, ink 67.941 px, 1 pen lift, plot time 1.2 s\n"
            "brenvik-plot: pen 3 of 3, black #000000: 2 dots, ink 50.99 px, 1 pen lift, plot time 1.3 s\n");

  Outcome estimate = f.plot("--estimate --fit 100x80mm " + PEN_FILES + " out.svg");
  EXPECT_EQ(estimate.status, 0);
  EXPECT_EQ(
      estimate.out,
      "7 dots, 3 pens, line, 100 x 80 mm, ink 462.04 mm, pen-up 182.755 mm, 3 pen lifts, plot time 14.9 s\n"
      "pen 1 of 3, cyan #00ffff: 3 dots, ink 141.237 mm, 1 pen lift, plot time 4.6 s\n"
      "pen 2 of 3, #8b4513: 2 dots, ink 183.263 mm, 1 pen lift, plot time 5.4 s\n"
      "pen 3 of 3, black #000000: 2 dots, ink 137.54 mm, 1 pen lift, plot time 4.9 s\n");

  // The ribbons filled in the same colours and order, on one page around every pen's discs.
  ASSERT_EQ(f.plot("--style ribbon " + PEN_FILES + " ribbon.svg").status, 0);
  std::vector<std::string> groups;
  std::istringstream lines(f.read("ribbon.svg"));
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("<g")) groups.push_back(line);
  EXPECT_EQ(groups,
            (std::vector<std::string>{
                "<g inkscape:groupmode=\"layer\" id=\"pen1\" inkscape:label=\"1 cyan\" fill=\"#00ffff\" "
                "stroke=\"none\">",
                "<g inkscape:groupmode=\"layer\" id=\"pen2\" inkscape:label=\"2 #8b4513\" "
                "fill=\"#8b4513\" stroke=\"none\">",
                "<g inkscape:groupmode=\"layer\" id=\"pen3\" inkscape:label=\"3 black\" fill=\"black\" "
                "stroke=\"none\">"}));

  // HPGL takes each pen from its stall in the same order, the pen up before the change.
  ASSERT_EQ(f.plot("--format hpgl " + PEN_FILES + " out.hpgl").status, 0);
  std::vector<std::string> changes;
  std::string last;
  std::istringstream hpgl(f.read("out.hpgl"));
  for (std::string line; std::getline(hpgl, line); last = line)
    if (line.starts_with("SP")) changes.push_back(last + " " + line);
  EXPECT_EQ(changes, (std::vector<std::string>{"IN; SP1;", "PU; SP2;", "PU; SP3;", "PU; SP0;"}));
}

TEST(PlotProgram, ColoursOverrideTheDotFiles) {
  Folder f("colours");
  plot_program::writePens(f);
  ASSERT_EQ(f.plot("--pen 1px --colours '#000000,#FFFF00,#ff00ff' " + PEN_FILES + " out.svg").status, 0);
  EXPECT_EQ(f.read("out.svg"),
            threePens(penLayer(1, "yellow", "#ffff00", C_PATH) + penLayer(2, "magenta", "#ff00ff", B_PATH) +
                      penLayer(3, "black", "black", K_PATH)));
  // Pens alike keep the order given.
  ASSERT_EQ(f.plot("--pen 1px --colours '#000000,#000000,#00ffff' " + PEN_FILES + " out.svg").status, 0);
  EXPECT_EQ(f.read("out.svg"),
            threePens(penLayer(1, "cyan", "#00ffff", B_PATH) + penLayer(2, "black", "black", K_PATH) +
                      penLayer(3, "black", "black", C_PATH)));

  // A usage error is one line and writes nothing (the other refusals: PlotCommandLine.RefusesBadPens).
  std::remove(f.path("out.svg").c_str());
  Outcome r = f.plot("--colours '#ff0000' " + PEN_FILES + " out.svg");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "brenvik-plot: --colours names 1 colour for 3 pens\nusage: brenvik-plot [options] DOTS "
                   "TOUR [DOTS TOUR]... OUT\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(f.names(), (std::vector<std::string>{"b.cyc", "b.svg", "c.cyc", "c.svg", "k.cyc", "k.svg"}));
}

} // namespace
