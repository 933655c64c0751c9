// Runs the built brenvik in a fresh temporary directory and compares its console text, exit status
// and the directory it leaves behind, byte for byte.

#include "end_to_end.hpp"

#include <fcntl.h>
#include <utility>

namespace {

using namespace e2e;

const std::vector<Position> THREE = {{10, 10, 2}, {30, 10, 4}, {20, 25, 1}};
const Files THREE_FILES = {{"d.svg", dotFile(THREE)}, {"t.cyc", "0\n1\n2\n"}};
const std::string THREE_RUN = dotsProgress(THREE) + drawingStart("t.cyc");
const std::string THREE_PATH = document(40, 35, pathElement("M10.000 10.000 L30.000 10.000 L20.000 25.000 "));

std::string opened(bool variable = false) {
  return opening("d.svg", "t.cyc", variable);
}

TEST(EndToEnd, CommandLine) {
  const std::string constantRun = opened() + THREE_RUN + SUCCESS;
  const std::string ribbonRun = opened(true) + THREE_RUN + SUCCESS;
  const std::string ribbons =
      document(40, 35,
               " <circle cx=\"10.000\" cy=\"10.000\" r=\"2.000\" />\n"
               " <path d=\"M 10.000,8.000 L 30.000,6.000 L 30.000,14.000 L 10.000,12.000 z\"/>\n"
               " <circle cx=\"30.000\" cy=\"10.000\" r=\"4.000\" />\n"
               " <path d=\"M 33.328,12.219 L 20.832,25.555 L 19.168,24.445 L 26.672,7.781 z\"/>\n"
               " <circle cx=\"20.000\" cy=\"25.000\" r=\"1.000\" />\n"
               " <path d=\"M 19.168,25.555 L 8.336,11.109 L 11.664,8.891 L 20.832,24.445 z\"/>\n");
  const std::string longName(150, 'n');
  const Case cases[] = {
      {"no arguments", {}, {}, USAGE_FAILURE, 2, std::nullopt},
      {"one argument", THREE_FILES, {"d.svg"}, USAGE_FAILURE, 2, std::nullopt},
      {"constant width", THREE_FILES, {"d.svg", "t.cyc"}, constantRun, 0, THREE_PATH},
      {"+w", THREE_FILES, {"d.svg", "t.cyc", "+w"}, ribbonRun, 0, ribbons},
      {"+W", THREE_FILES, {"d.svg", "t.cyc", "+W"}, constantRun, 0, THREE_PATH},
      {"-w", THREE_FILES, {"d.svg", "t.cyc", "-w"}, constantRun, 0, THREE_PATH},
      {"+wide", THREE_FILES, {"d.svg", "t.cyc", "+wide"}, constantRun, 0, THREE_PATH},
      {"+w and a fourth", THREE_FILES, {"d.svg", "t.cyc", "+w", "x"}, constantRun, 0, THREE_PATH},
      {"names of any length and extension",
       {{longName, dotFile(THREE)}, {"t.txt", "0\n1\n2\n"}},
       {longName, "t.txt"},
       opening(longName, "t.txt") + dotsProgress(THREE) + drawingStart("t.txt") + SUCCESS,
       0,
       THREE_PATH},
  };
  for (const Case& c : cases) check(c);
}

TEST(EndToEnd, DotFiles) {
  auto failing = [](const std::string& name, const std::string& dots, const std::string& progress,
                    const std::string& message) {
    return Case{name,
                {{"d.svg", dots}, {"t.cyc", ""}},
                {"d.svg", "t.cyc"},
                opened() + progress + message + "\n",
                1,
                std::nullopt};
  };
  const std::string multiLine = "<circle\n  cx=\"1\" cy=\"2\" r=\"3\"/>\n";
  const std::string cutAtEnd = "<circle cx=\"1\" cy=\"2\" r=\"3";
  const std::string comment = "<!-- stippled circles -->\n";
  std::string longLine = "<circle cx=\"1\" cy=\"2\" " + std::string(260, ' ') + "r=\"3\"/>\n";
  const std::string tooLong = "<circle cx=\"" + std::string(200, '7') + "\" cy=\"2\" r=\"3\"/>\n";
  const std::string crlf =
      "<svg>\r\n<circle cx=\"10\" cy=\"10\" r=\"2\"/>\r\n<circle cx=\"30\" cy=\"10\" r=\"4\"/>\r\n"
      "<circle cx=\"20\" cy=\"25\" r=\"1\"/>\r\n</svg>\r\n";
  const std::string crlfProgress = dotProgress("<circle cx=\"10\" cy=\"10\" r=\"2\"/>\r\n", 10, 10, 2) +
                                   dotProgress("<circle cx=\"30\" cy=\"10\" r=\"4\"/>\r\n", 30, 10, 4) +
                                   dotProgress("<circle cx=\"20\" cy=\"25\" r=\"1\"/>\r\n", 20, 25, 1) +
                                   positionCount(3);
  const std::string mixed = "<svg>\n<Circle cx=\"99\" cy=\"99\" r=\"9\"/>\n"
                            "  <circle r=\"2\" cy=\"10\" cx=\"10\"/>\n"
                            "<circle cx=\"-4\" paint-order=\"stroke\" cy=\"5\" r=\"1\"/>\n"
                            "<circle cx=\"30\" cy=\"10\" r=\"4";
  const std::string mixedProgress =
      dotProgress("  <circle r=\"2\" cy=\"10\" cx=\"10\"/>\n", 10, 10, 2) +
      dotProgress("<circle cx=\"-4\" paint-order=\"stroke\" cy=\"5\" r=\"1\"/>\n", 0, 5, 0);
  const Case cases[] = {
      {"missing dot file",
       {{"t.cyc", ""}},
       {"d.svg", "t.cyc"},
       opened() + " file d.svg not valid...\n\n",
       1,
       std::nullopt},
      {"dot file is a directory",
       {{"d.svg", "<dir>"}, {"t.cyc", ""}},
       {"d.svg", "t.cyc"},
       opened() + " file d.svg not valid...\n\n",
       1,
       std::nullopt},
      failing("attributes on the next lines", multiLine, pieceProgress("<circle\n"),
              "no match svg file...\n"),
      failing("value cut by the end of the file", cutAtEnd, pieceProgress(cutAtEnd),
              "no match svg file...\n"),
      failing("comment mentions circles", comment, pieceProgress(comment), "no match svg file...\n"),
      failing("r beyond the first 255 bytes", longLine, pieceProgress(longLine), "no match svg file...\n"),
      failing("value of 200 characters", tooLong, pieceProgress(tooLong), "number too long in svg file...\n"),
      failing("last value without a closing quote", mixed,
              mixedProgress + pieceProgress("<circle cx=\"30\" cy=\"10\" r=\"4"), "no match svg file...\n"),
      {"value ended by the final line end",
       {{"d.svg", mixed + "\n"}, {"t.cyc", "1\n0\n2\n"}},
       {"d.svg", "t.cyc"},
       opened() + mixedProgress + dotProgress("<circle cx=\"30\" cy=\"10\" r=\"4\n", 30, 10, 4) +
           positionCount(3) + drawingStart("t.cyc") + SUCCESS,
       0,
       document(50, 25, pathElement("M10.000 10.000 L20.000 15.000 L40.000 15.000 "))},
      {"crlf line ends",
       {{"d.svg", crlf}, {"t.cyc", "0\n1\n2\n"}},
       {"d.svg", "t.cyc"},
       opened() + crlfProgress + drawingStart("t.cyc") + SUCCESS,
       0,
       THREE_PATH},
      {"no dots and an empty tour",
       {{"d.svg", "<svg>\n</svg>\n"}, {"t.cyc", ""}},
       {"d.svg", "t.cyc"},
       opened() + positionCount(0) + drawingStart("t.cyc") + SUCCESS,
       0,
       document(20, 20, pathElement(""))},
      {"no dots, ribbons",
       {{"d.svg", ""}, {"t.cyc", ""}},
       {"d.svg", "t.cyc", "+w"},
       opened(true) + positionCount(0) + drawingStart("t.cyc") + SUCCESS,
       0,
       document(20, 20, "")},
  };
  for (const Case& c : cases) check(c);
}

TEST(EndToEnd, TheTableHoldsAtMost254999Dots) {
  std::string dots, progress;
  for (int i = 0; i < 255000; ++i) {
    std::string line =
        "<circle cx=\"" + std::to_string(i % 500) + "\" cy=\"" + std::to_string(i / 500) + "\" r=\"1\"/>\n";
    dots += line;
    progress += dotProgress(line, i % 500, i / 500, 1);
  }
  check({"255,000 dots",
         {{"d.svg", dots}, {"t.cyc", ""}},
         {"d.svg", "t.cyc"},
         opened() + progress + "increase buffersize...\n\n",
         1,
         std::nullopt});
  std::size_t last = dots.rfind("<circle");
  dots.resize(last);
  progress.resize(progress.rfind(" <circle"));
  Case full{
      "254,999 dots, tour one short",
      {{"d.svg", dots}, {"t.cyc", ""}},
      {"d.svg", "t.cyc"},
      opened() + progress + positionCount(254999) + drawingStart("t.cyc") +
          " number of positions in svg: 254999\n number of positions in cyc: 0\n both positions should be "
          "equals... positions don't match...\n\n",
      1,
      std::nullopt};
  check(full);
}

TEST(EndToEnd, Tours) {
  auto run = [](const std::string& name, const std::vector<Position>& dots, const std::string& tour,
                const std::string& tail, int status, std::optional<std::string> doc) {
    return Case{name,
                {{"d.svg", dotFile(dots)}, {"t.cyc", tour}},
                {"d.svg", "t.cyc"},
                opened() + dotsProgress(dots) + drawingStart("t.cyc") + tail,
                status,
                doc};
  };
  auto mismatch = [](int dots, long entries) {
    return " number of positions in svg: " + std::to_string(dots) +
           "\n number of positions in cyc: " + std::to_string(entries) +
           "\n both positions should be equals... positions don't match...\n\n";
  };
  const std::string line127 = std::string(126, ' ') + "1\n";
  const Case cases[] = {
      run("40 entries: one path line", row(40), tourFile(identity(40)), SUCCESS, 0,
          document(59, 20, pathElement(rowPathData(40)))),
      run("41 entries: still one line", row(41), tourFile(identity(41)), SUCCESS, 0,
          document(60, 20, pathElement(rowPathData(41)))),
      run("42 entries: a break after the 41st point", row(42), tourFile(identity(42)), SUCCESS, 0,
          document(61, 20, pathElement(rowPathData(42)))),
      run("count in the first line", THREE, "3\n0\n1\n2\n", mismatch(3, 4), 1, std::nullopt),
      run("empty lines and a 127-character line", row(4), "\n" + line127 + "3\n", SUCCESS, 0,
          document(23, 20, pathElement("M10.000 10.000 L11.000 10.000 L10.000 10.000 L13.000 10.000 "))),
      run("trailing spaces, CR and no final line end", THREE, "2   \n1\r\n0", SUCCESS, 0,
          document(40, 35, pathElement("M20.000 25.000 L30.000 10.000 L10.000 10.000 "))),
      run("entry past the last dot", THREE, "0\n1\n3\n", " index out of range in cyc line 3...\n\n", 1,
          std::nullopt),
      run("negative entry", THREE, "0\n-1\n2\n", " index out of range in cyc line 2...\n\n", 1, std::nullopt),
      run("entry that would wrap to 1", THREE, "4294967297\n1\n2\n",
          " index out of range in cyc line 1...\n\n", 1, std::nullopt),
      {"missing tour file",
       {{"d.svg", dotFile(THREE)}},
       {"d.svg", "t.cyc"},
       opened() + dotsProgress(THREE) + drawingStart("t.cyc") + " file t.cyc not valid...\n\n",
       1,
       std::nullopt},
      {"tour file is a directory",
       {{"d.svg", dotFile(THREE)}, {"t.cyc", "<dir>"}},
       {"d.svg", "t.cyc"},
       opened() + dotsProgress(THREE) + drawingStart("t.cyc") + " file t.cyc not valid...\n\n",
       1,
       std::nullopt},
  };
  for (const Case& c : cases) check(c);
}

TEST(EndToEnd, Ribbons) {
  const std::vector<Position> two = {{10, 10, 2}, {30, 10, 4}};
  const std::string forth =
      " <circle cx=\"10.000\" cy=\"10.000\" r=\"2.000\" />\n"
      " <path d=\"M 10.000,8.000 L 30.000,6.000 L 30.000,14.000 L 10.000,12.000 z\"/>\n";
  const std::string back = " <circle cx=\"30.000\" cy=\"10.000\" r=\"4.000\" />\n"
                           " <path d=\"M 30.000,14.000 L 10.000,12.000 L 10.000,8.000 L 30.000,6.000 z\"/>\n";
  const std::vector<Position> twins = {{10, 10, 2}, {10, 10, 3}, {30, 10, 4}};
  auto run = [](const std::string& name, const std::vector<Position>& dots, const std::string& tour,
                const std::string& doc) {
    return Case{name,
                {{"d.svg", dotFile(dots)}, {"t.cyc", tour}},
                {"d.svg", "t.cyc", "+w"},
                opened(true) + dotsProgress(dots) + drawingStart("t.cyc") + SUCCESS,
                0,
                doc};
  };
  const Case cases[] = {
      run("two dots: the same edge both ways", two, "0\n1\n", document(40, 20, forth + back)),
      run("one entry joined to itself", {{10, 10, 2}}, "0\n",
          document(20, 20, " <circle cx=\"10.000\" cy=\"10.000\" r=\"2.000\" />\n")),
      run("the same dot twice and two dots at one place", twins, "0\n1\n2\n",
          document(40, 20,
                   " <circle cx=\"10.000\" cy=\"10.000\" r=\"2.000\" />\n"
                   " <circle cx=\"10.000\" cy=\"10.000\" r=\"3.000\" />\n"
                   " <path d=\"M 10.000,7.000 L 30.000,6.000 L 30.000,14.000 L 10.000,13.000 z\"/>\n" +
                       back)),
      run("radius 0 ends in a point", {{10, 10, 0}, {30, 10, 4}}, "0\n1\n",
          document(40, 20,
                   " <circle cx=\"10.000\" cy=\"10.000\" r=\"0.000\" />\n"
                   " <path d=\"M 10.000,10.000 L 30.000,6.000 L 30.000,14.000 L 10.000,10.000 z\"/>\n"
                   " <circle cx=\"30.000\" cy=\"10.000\" r=\"4.000\" />\n"
                   " <path d=\"M 30.000,14.000 L 10.000,10.000 L 10.000,10.000 L 30.000,6.000 z\"/>\n")),
  };
  for (const Case& c : cases) check(c);
}

TEST(EndToEnd, FailedRunsLeaveAnEarlierDrawingAlone) {
  const std::string earlier = "an earlier drawing\n";
  Files withEarlier = THREE_FILES;
  withEarlier["tsp_art.svg"] = earlier;
  Files badTour = withEarlier;
  badTour["t.cyc"] = "0\n1\n";
  Files hugeCanvas = withEarlier;
  hugeCanvas["d.svg"] = dotFile({{0, 0, 1}, {3e9, 0, 1}, {0, 5, 1}});
  const std::string hugeProgress = dotProgress(dotLine({0, 0, 1}), 0, 0, 1) +
                                   dotProgress(dotLine({3e9, 0, 1}), 3e9, 0, 1) +
                                   dotProgress(dotLine({0, 5, 1}), 0, 5, 1) + positionCount(3);
  Files outputIsDirectory = THREE_FILES;
  outputIsDirectory["tsp_art.svg"] = "<dir>";
  const Case cases[] = {
      {"tour too short",
       badTour,
       {"d.svg", "t.cyc"},
       opened() + THREE_RUN +
           " number of positions in svg: 3\n number of positions in cyc: 2\n both positions "
           "should be equals... positions don't match...\n\n",
       1,
       earlier},
      {"canvas too large",
       hugeCanvas,
       {"d.svg", "t.cyc"},
       opened() + hugeProgress + drawingStart("t.cyc") + " canvas too large...\n\n",
       1,
       earlier},
      {"output is a directory",
       outputIsDirectory,
       {"d.svg", "t.cyc"},
       opened() + THREE_RUN + "svg problem...\n",
       1,
       "<dir>"},
      {"a second run replaces the first drawing",
       withEarlier,
       {"d.svg", "t.cyc"},
       opened() + THREE_RUN + SUCCESS,
       0,
       THREE_PATH},
  };
  for (const Case& c : cases) check(c);
}

TEST(EndToEnd, TheDrawingHasThePermissionsOfANewFile) {
  Sandbox box;
  for (const auto& [name, bytes] : THREE_FILES) writeFile(box.dir / name, bytes);
  mode_t old = ::umask(027);
  RunResult result = box.run({"d.svg", "t.cyc"});
  ::umask(old);
  ASSERT_EQ(result.status, 0);
  struct stat info;
  ASSERT_EQ(::stat((box.dir / "tsp_art.svg").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// Real clients: the document is valid SVG 1.1 against its DTD and renders.
TEST(EndToEnd, DocumentsValidateAndRender) {
  // Each client, and the Debian package that brings it (tests/run.sh installs them all).
  const std::pair<const char*, const char*> clients[] = {
      {"command -v xmllint", "xmllint (Debian package libxml2-utils)"},
      {"xmlcatalog /etc/xml/catalog '-//W3C//DTD SVG 1.1//EN'",
       "the SVG 1.1 DTD (Debian package w3c-sgml-lib)"},
      {"command -v rsvg-convert", "rsvg-convert (Debian package librsvg2-bin)"},
  };
  for (const auto& [probe, need] : clients)
    if (std::system((std::string(probe) + " >/dev/null 2>&1").c_str()) != 0)
      GTEST_FAIL() << need << " is needed";
  std::vector<Position> ring;
  for (int i = 0; i < 60; ++i)
    ring.push_back({50 + 40 * std::cos(i * 0.1047), 50 + 40 * std::sin(i * 0.1047), 0.5 + (i % 7) * 0.3});
  for (bool variable : {false, true}) {
    Sandbox box;
    writeFile(box.dir / "d.svg", dotFile(ring));
    writeFile(box.dir / "t.cyc", tourFile(identity(60)));
    std::vector<std::string> args = {"d.svg", "t.cyc"};
    if (variable) args.push_back("+w");
    ASSERT_EQ(box.run(args).status, 0);
    std::string dir = box.dir.string();
    EXPECT_EQ(std::system(("xmllint --valid --nonet --noout " + dir + "/tsp_art.svg").c_str()), 0);
    EXPECT_EQ(std::system(("rsvg-convert -o " + dir + "/out.png " + dir + "/tsp_art.svg").c_str()), 0);
    EXPECT_GT(fs::file_size(box.dir / "out.png"), 100u);
  }
}

} // namespace

namespace {

// On a terminal the screen is cleared with the terminal's own escape sequence before the banner.
TEST(EndToEnd, ClearsATerminalFirst) {
  int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  std::string side = ::ptsname(terminal);
  pid_t child = ::fork();
  if (child == 0) {
    int screen = ::open(side.c_str(), O_RDWR);
    if (screen < 0 || ::dup2(screen, STDOUT_FILENO) < 0) ::_exit(126);
    ::execl(BRENVIK_EXE, BRENVIK_EXE, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string shown;
  char buffer[4096];
  for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0;)
    shown.append(buffer, static_cast<std::size_t>(got));
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(terminal);
  EXPECT_EQ(shown.substr(0, 11), "\x1b[H\x1b[2J\r\n\r\n");
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

} // namespace
