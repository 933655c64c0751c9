// The program as a user runs it: files, exit status, and what goes to standard output and error.

#include "interchange/tour_files.hpp"

#include "tests/program_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

namespace brenvik::tour {
namespace {

namespace fs = std::filesystem;

using e2e::oneLine;
using e2e::Outcome;

struct Folder : e2e::Folder {
  explicit Folder(const std::string& name) : e2e::Folder("brenvik_tour_", name) {}
};

bool isPermutation(const std::string& tour, std::int32_t dots) {
  return readTourText(tour, dots).problem.empty();
}

Outcome run(const Folder& f, const std::string& arguments) {
  return f.run(BRENVIK_TOUR_PROGRAM, arguments);
}

std::string dotFile(int n) {
  std::string text = "<svg>\n";
  for (int k = 0; k < n; ++k) {
    text += "<circle cx=\"" + std::to_string((k * 7919) % 101) + "." + std::to_string(k % 10) + "\" cy=\"" +
            std::to_string((k * 104729) % 97) + "\" r=\"1\"/>\n";
  }
  return text + "</svg>\n";
}

TEST(TourProgram, WritesTheTourBesideTheDots) {
  Folder f("WritesTheTourBesideTheDots");
  f.write("pic.svg", dotFile(300));
  Outcome r = run(f, "--iterations 200 pic.svg");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(oneLine(r.err)) << r.err;
  EXPECT_EQ(r.err.rfind("brenvik-tour: 300 dots, length ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(", 0 crossings, "), std::string::npos) << r.err;
  EXPECT_TRUE(isPermutation(f.read("pic.cyc"), 300));
  for (const auto& entry : fs::directory_iterator(f.root))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(TourProgram, SameSeedAndIterationsGiveTheSameFile) {
  Folder f("SameSeedAndIterationsGiveTheSameFile");
  f.write("pic.svg", dotFile(400));
  ASSERT_EQ(run(f, "--iterations 500 --seed 3 pic.svg a.cyc").status, 0);
  ASSERT_EQ(run(f, "--iterations 500 --seed 3 pic.svg b.cyc").status, 0);
  EXPECT_EQ(f.read("a.cyc"), f.read("b.cyc"));
}

// Around a square of side 10, and across it as a bow tie: two sides and both diagonals, which cross.
TEST(TourProgram, ChecksATour) {
  Folder f("ChecksATour");
  f.write("square.svg", "<circle cx=\"0\" cy=\"0\" r=\"1\"/>\n<circle cx=\"10\" cy=\"0\" r=\"1\"/>\n"
                        "<circle cx=\"10\" cy=\"10\" r=\"1\"/>\n<circle cx=\"0\" cy=\"10\" r=\"1\"/>\n");
  f.write("around.cyc", "0\n1\n2\n3\n");
  f.write("bowtie.cyc", "0\n2\n1\n3\n");
  f.write("bad.cyc", "0\n1\n2\n2\n");
  f.write("crlf.cyc", "0\r\n2\r\n1\r\n3\r\n"); // drawn by brenvik, so a tour here too
  f.write("word.cyc", "x\n2\n1\n3\n");         // brenvik reads the word as dot 0
  const std::pair<const char*, const char*> cases[] = {
      {"around.cyc", "around.cyc: a tour of 4 dots, length 40.000, 0 crossings\n"},
      {"bowtie.cyc", "bowtie.cyc: a tour of 4 dots, length 48.284, 1 crossings\n"},
      {"crlf.cyc", "crlf.cyc: a tour of 4 dots, length 48.284, 1 crossings\n"},
      {"word.cyc", "word.cyc: a tour of 4 dots, length 48.284, 1 crossings\n"},
  };
  for (const auto& [tour, verdict] : cases) {
    Outcome checked = run(f, std::string("--check ") + tour + " square.svg");
    EXPECT_EQ(checked.status, 0) << tour;
    EXPECT_EQ(checked.out, verdict);
    EXPECT_EQ(checked.err, "");
  }
  Outcome bad = run(f, "--check bad.cyc square.svg");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, "bad.cyc: not a tour of the 4 dots: dot 2 on line 3 and again on line 4\n");
}

// --seconds is the time spent improving after the local search, which for these dots takes far less:
// the run ends a second or a little more after it starts, not after the default thirty.
TEST(TourProgram, StopsImprovingAfterTheGivenSeconds) {
  Folder f("StopsImprovingAfterTheGivenSeconds");
  f.write("pic.svg", dotFile(300));
  const auto started = std::chrono::steady_clock::now();
  Outcome r = run(f, "--seconds 1 pic.svg");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(isPermutation(f.read("pic.cyc"), 300));
  EXPECT_GE(seconds, 1.0);
  EXPECT_LT(seconds, 20.0);
}

// A tour written as TSPLIB reads back through --check and --start, and so do the other formats.
TEST(TourProgram, WritesAndReadsTheTourFormats) {
  Folder f("WritesAndReadsTheTourFormats");
  f.write("pic.svg", dotFile(300));
  ASSERT_EQ(run(f, "--iterations 100 pic.svg own.cyc").status, 0);
  ASSERT_EQ(run(f, "--iterations 100 --format tsplib pic.svg tsp.tour").status, 0);
  std::string own = f.read("own.cyc"), tsp = f.read("tsp.tour");
  EXPECT_EQ(tsp.rfind("NAME : tsp.tour\nTYPE : TOUR\nDIMENSION : 300\nTOUR_SECTION\n", 0), 0u) << tsp;
  EXPECT_TRUE(tsp.ends_with("\n-1\nEOF\n"));
  Outcome ownCheck = run(f, "--check own.cyc pic.svg");
  Outcome tspCheck = run(f, "--check tsp.tour pic.svg");
  EXPECT_EQ(tspCheck.status, 0) << tspCheck.out;
  // The same tour in either file: the same length and crossings.
  EXPECT_EQ(tspCheck.out.substr(tspCheck.out.find(':')), ownCheck.out.substr(ownCheck.out.find(':')));

  // An index list that visits the dots in file order, as a start: improved, and written anew.
  std::string list = "300\n";
  for (int k = 0; k < 300; ++k) list += std::to_string(k) + (k % 10 == 9 ? "\n" : " ");
  f.write("list.txt", list);
  Outcome start = run(f, "--quick --start list.txt pic.svg started.cyc");
  EXPECT_EQ(start.status, 0) << start.err;
  EXPECT_TRUE(isPermutation(f.read("started.cyc"), 300));
  Outcome listCheck = run(f, "--check list.txt pic.svg");
  EXPECT_EQ(listCheck.status, 0);
  auto lengthOf = [](const std::string& out) { return std::stod(out.substr(out.find("length ") + 7)); };
  EXPECT_LT(lengthOf(run(f, "--check started.cyc pic.svg").out), 0.5 * lengthOf(listCheck.out));

  f.write("short.tour", "TYPE : TOUR\nTOUR_SECTION\n1\n2\n-1\n");
  Outcome bad = run(f, "--start short.tour pic.svg x.cyc");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "brenvik-tour: short.tour: 2 entries for 300 dots\n");
  EXPECT_FALSE(fs::exists(f.path("x.cyc")));
  EXPECT_EQ(run(f, "--start missing.cyc pic.svg").err,
            "brenvik-tour: missing.cyc: No such file or directory\n");
  EXPECT_EQ(run(f, "--format svg pic.svg").status, 2);
  EXPECT_EQ(run(f, "--check own.cyc --start own.cyc pic.svg").status, 2);
}

// One pen's dots per file: each file's tour beside it, the same tour its own run with its share of the
// kicks makes, and one summary line per file naming it. A file that cannot be read stops the run
// before any tour is written.
TEST(TourProgram, ToursSeveralDotFilesSharingTheKicks) {
  Folder f("ToursSeveralDotFilesSharingTheKicks");
  f.write("dots-cyan.svg", dotFile(150));
  f.write("dots-black.svg", dotFile(50));
  Outcome r = run(f, "--iterations 200 --seed 5 dots-cyan.svg dots-black.svg");
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
  EXPECT_EQ(r.err.rfind("brenvik-tour: dots-cyan.svg: 150 dots, length ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("\nbrenvik-tour: dots-black.svg: 50 dots, length "), std::string::npos) << r.err;
  ASSERT_EQ(run(f, "--iterations 150 --seed 5 dots-cyan.svg alone-cyan.cyc").status, 0);
  ASSERT_EQ(run(f, "--iterations 50 --seed 5 dots-black.svg alone-black.cyc").status, 0);
  EXPECT_EQ(f.read("dots-cyan.cyc"), f.read("alone-cyan.cyc"));
  EXPECT_EQ(f.read("dots-black.cyc"), f.read("alone-black.cyc"));

  Outcome missing = run(f, "--quick dots-cyan.svg missing.svg");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "brenvik-tour: missing.svg: No such file or directory\n");
  f.write("dots-cyan.cyc", "earlier\n");
  EXPECT_EQ(run(f, "--quick dots-cyan.svg missing.svg").status, 1);
  EXPECT_EQ(f.read("dots-cyan.cyc"), "earlier\n");
}

TEST(TourProgram, ReadsTsplibInstances) {
  Folder f("ReadsTsplibInstances");
  f.write("six.tsp", "NAME : six\nTYPE : TSP\nDIMENSION : 6\nEDGE_WEIGHT_TYPE : EUC_2D\nNODE_COORD_SECTION\n"
                     "1 0 0\n2 10 0\n3 20 0\n4 20 10\n5 10 10\n6 0 10\nEOF\n");
  Outcome r = run(f, "six.tsp");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.rfind("brenvik-tour: 6 dots, length 60, 0 crossings", 0), 0u) << r.err;
  EXPECT_TRUE(isPermutation(f.read("six.cyc"), 6));
}

TEST(TourProgram, EmptyDotFileGivesAnEmptyTour) {
  Folder f("EmptyDotFileGivesAnEmptyTour");
  f.write("none.svg", "<svg>\n</svg>\n");
  Outcome r = run(f, "none.svg");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(f.read("none.cyc"), "");
  EXPECT_TRUE(fs::exists(f.path("none.cyc")));
}

TEST(TourProgram, FailuresSayWhyOnOneLine) {
  Folder f("FailuresSayWhyOnOneLine");
  f.write("nomatch.svg", "<circle cx=\"1\" cy=\"2\"/>\n");
  f.write("geo.tsp", "EDGE_WEIGHT_TYPE: GEO\nNODE_COORD_SECTION\n1 0 0\n");
  f.write("pic.svg", dotFile(5));
  // Two dots on the second line (it is read in two pieces), then a blank line, then a dot too far out.
  f.write(
      "huge.svg",
      "<svg>\n<circle cx=\"1\" cy=\"1\" r=\"1\"/>" + std::string(300, ' ') +
          "<circle cx=\"2\" cy=\"2\" r=\"1\"/>\n\n<circle cx=\"3\" cy=\"123456789012\" r=\"1\"/>\n</svg>\n");
  f.write("nan.tsp", "EDGE_WEIGHT_TYPE: CEIL_2D\nNODE_COORD_SECTION\n1 0 0\n2 nan 1\n");
  f.write("three.cyc", "0\n1\n2\n");
  const std::string tooLarge = "brenvik-tour: huge.svg: line 4: coordinate 123456789012.000 is too large: "
                               "brenvik-tour measures exactly up to 10000000000\n";
  const std::string notFinite = "brenvik-tour: nan.tsp: line 4: coordinate nan is not a finite number\n";
  struct Case {
    const char* arguments;
    int status;
    const char* err;
  };
  fs::create_directory(f.path("folder"));
  const Case cases[] = {
      {"nomatch.svg", 1,
       "brenvik-tour: nomatch.svg: a line that mentions circle lacks cx=\", cy=\" or r=\"\n"},
      {"geo.tsp", 1,
       "brenvik-tour: geo.tsp: EDGE_WEIGHT_TYPE GEO is not supported (EUC_2D and CEIL_2D are)\n"},
      {"--check missing.cyc pic.svg", 1, "brenvik-tour: missing.cyc: No such file or directory\n"},
      {"--check folder pic.svg", 1, "brenvik-tour: folder: Is a directory\n"},
      {"", 2, "brenvik-tour: no dot file given\nusage: brenvik-tour [options] DOTS [TOUR | DOTS...]\n"},
      {"--seconds x pic.svg", 2,
       "brenvik-tour: --seconds needs a number of seconds, not \"x\"\nusage: brenvik-tour [options] DOTS "
       "[TOUR | DOTS...]\n"},
      {"huge.svg", 1, tooLarge.c_str()},
      {"--check three.cyc huge.svg", 1, tooLarge.c_str()},
      {"nan.tsp", 1, notFinite.c_str()},
      {"--check three.cyc nan.tsp", 1, notFinite.c_str()},
  };
  for (const Case& c : cases) {
    Outcome r = run(f, c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments;
    EXPECT_EQ(r.err, c.err) << c.arguments; // the whole of it
    EXPECT_EQ(r.out, "") << c.arguments;
  }
  EXPECT_FALSE(fs::exists(f.path("nomatch.cyc")));
}

} // namespace
} // namespace brenvik::tour
