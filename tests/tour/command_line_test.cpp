#include "tour/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace brenvik::tour {
namespace {

ParsedCommandLine parse(std::vector<std::string_view> arguments) {
  return parseCommandLine(arguments);
}

TEST(TourCommandLine, DefaultTourFileReplacesTheExtension) {
  struct Case {
    const char* dots;
    const char* tour;
  };
  const Case cases[] = {{"a.svg", "a.cyc"},         {"dir/a.b.svg", "dir/a.b.cyc"},
                        {"plain", "plain.cyc"},     {"dir.v/plain", "dir.v/plain.cyc"},
                        {".hidden", ".hidden.cyc"}, {"x.tsp", "x.cyc"}};
  for (const Case& c : cases) EXPECT_EQ(defaultTourFile(c.dots), c.tour) << c.dots;
}

TEST(TourCommandLine, ReadsOptionsAndFiles) {
  ParsedCommandLine p =
      parse({"--seconds", "12.5", "--seed=7", "dots.svg", "--iterations", "100", "out.cyc"});
  ASSERT_FALSE(p.usageError) << *p.usageError;
  EXPECT_EQ(p.line.action, Action::solve);
  EXPECT_EQ(p.line.dotsFiles[0], "dots.svg");
  EXPECT_EQ(p.line.tourFiles[0], "out.cyc");
  EXPECT_EQ(p.line.solve.seconds, 12.5);
  EXPECT_EQ(p.line.solve.seed, 7u);
  EXPECT_EQ(p.line.solve.kicks, 100);
  EXPECT_FALSE(p.line.solve.quick);
  EXPECT_GE(p.line.solve.threads, 1);

  EXPECT_EQ(parse({"--threads", "3", "a.svg"}).line.solve.threads, 3);
  EXPECT_EQ(parse({"--threads=1", "a.svg"}).line.solve.threads, 1);

  p = parse({"--quick", "pic.svg"});
  EXPECT_TRUE(p.line.solve.quick);
  EXPECT_EQ(p.line.tourFiles[0], "pic.cyc");
  EXPECT_EQ(p.line.solve.seconds, 30);

  p = parse({"--check", "t.cyc", "pic.svg"});
  EXPECT_EQ(p.line.action, Action::check);
  EXPECT_EQ(p.line.tourFiles[0], "t.cyc");
  EXPECT_EQ(p.line.dotsFiles[0], "pic.svg");

  p = parse({"--start", "s.tour", "--format", "tsplib", "a.svg"});
  EXPECT_EQ(p.line.startFile, "s.tour");
  EXPECT_EQ(p.line.format, TourFormat::tsplib);
  EXPECT_EQ(parse({"a.svg"}).line.format, TourFormat::brenvik);

  p = parse({"--", "-odd.svg"});
  EXPECT_EQ(p.line.dotsFiles[0], "-odd.svg");
  EXPECT_EQ(parse({"x", "--help"}).askedFor, AskedFor::help);
  EXPECT_EQ(parse({"--version"}).askedFor, AskedFor::version);
}

// A second name that names a dot file is never taken for the tour to be written over it.
TEST(TourCommandLine, SeveralDotFilesEachGetATourBesideThem) {
  ParsedCommandLine p = parse({"--seconds", "60", "dots-cyan.svg", "dots-black.SVG", "inst.tsp"});
  ASSERT_FALSE(p.usageError) << *p.usageError;
  EXPECT_EQ(p.line.dotsFiles, (std::vector<std::string>{"dots-cyan.svg", "dots-black.SVG", "inst.tsp"}));
  EXPECT_EQ(p.line.tourFiles, (std::vector<std::string>{"dots-cyan.cyc", "dots-black.cyc", "inst.cyc"}));
  p = parse({"a.svg", "a.tour"});
  EXPECT_EQ(p.line.dotsFiles, std::vector<std::string>{"a.svg"});
  EXPECT_EQ(p.line.tourFiles, std::vector<std::string>{"a.tour"});

  SolveOptions solve;
  solve.seconds = 60;
  EXPECT_DOUBLE_EQ(shareOfSolve(solve, 25, 100).seconds, 15);
  EXPECT_FALSE(shareOfSolve(solve, 25, 100).kicks);
  solve.kicks = 1000;
  EXPECT_EQ(shareOfSolve(solve, 30, 40).kicks, 750);
}

TEST(TourCommandLine, RejectsWhatMakesNoSense) {
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{}, "no dot file given"},
      {{"--seconds", "-1", "a.svg"}, "--seconds needs a number of seconds, not \"-1\""},
      {{"--seconds", "soon", "a.svg"}, "--seconds needs a number of seconds, not \"soon\""},
      {{"--iterations", "1.5", "a.svg"}, "--iterations needs a whole number, not \"1.5\""},
      {{"--seed", "a.svg"}, "--seed needs a whole number, not \"a.svg\""},
      {{"--threads", "0", "a.svg"}, "--threads needs a whole number from 1 to 256, not \"0\""},
      {{"--threads", "-2", "a.svg"}, "--threads needs a whole number from 1 to 256, not \"-2\""},
      {{"--threads", "two", "a.svg"}, "--threads needs a whole number from 1 to 256, not \"two\""},
      {{"--bogus", "a.svg"}, "unknown option --bogus"},
      {{"a.svg", "b.cyc", "c"}, "too many file names"},
      {{"--check", "t.cyc", "a.svg", "b.cyc"}, "too many file names"},
      {{"a.svg", "--seconds"}, "--seconds needs a value"},
      {{"--format", "svg", "a.svg"}, "--format needs brenvik or tsplib, not \"svg\""},
      {{"--check", "t.cyc", "--start", "t.cyc", "a.svg"}, "--check and --start do not go together"},
      {{"a.svg", "b.svg", "out.cyc"}, "too many file names"},
      {{"--check", "t.cyc", "a.svg", "b.svg"}, "too many file names"},
      {{"--start", "s.cyc", "a.svg", "b.svg"}, "--start takes one dot file"},
      {{"a.svg", "a.tsp"}, "two dot files would have the same tour file \"a.cyc\""},
      {{"1.svg", "2.svg", "3.svg", "4.svg", "5.svg", "6.svg", "7.svg", "8.svg", "9.svg"},
       "at most 8 dot files at once"},
  };
  for (const auto& [arguments, problem] : cases) {
    const ParsedCommandLine parsed = parse(arguments);
    ASSERT_TRUE(parsed.usageError) << problem;
    EXPECT_EQ(*parsed.usageError, problem);
  }
}

} // namespace
} // namespace brenvik::tour
