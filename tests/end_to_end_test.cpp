// Runs the built brenvik in a fresh temporary directory and compares its console text, exit status
// and the directory it leaves behind, byte for byte.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

struct RunResult {
  std::string console;
  int status;
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct Sandbox {
  fs::path dir;
  Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "brenvik_e2e_XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
  }
  ~Sandbox() { fs::remove_all(dir); }

  RunResult run(const std::vector<std::string>& args) const {
    fs::path consoleFile = dir.string() + ".console";
    pid_t child = ::fork();
    if (child == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      std::FILE* out = std::freopen(consoleFile.c_str(), "wb", stdout);
      if (!out) ::_exit(126);
      std::vector<char*> argv;
      std::string program = BRENVIK_EXE;
      argv.push_back(program.data());
      std::vector<std::string> copies = args;
      for (std::string& a : copies) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    int wait = 0;
    ::waitpid(child, &wait, 0);
    RunResult result{readFile(consoleFile), WIFEXITED(wait) ? WEXITSTATUS(wait) : -1};
    fs::remove(consoleFile);
    return result;
  }

  Files contents() const {
    Files files;
    for (const auto& entry : fs::directory_iterator(dir))
      files[entry.path().filename().string()] = entry.is_directory() ? "<dir>" : readFile(entry.path());
    return files;
  }
};

// ---- the console text a run is expected to print ------------------------------------------------

const std::string SEPARATOR = " " + std::string(70, '-') + "\n";

std::string banner() {
  return "\n\n" + SEPARATOR + " brenvik\n" +
         " use 'brenvik [filename].svg [filename].cyc'    for constant line width\n"
         " use 'brenvik [filename].svg [filename].cyc +w' for variable line width\n" +
         SEPARATOR;
}

const std::string USAGE_FAILURE =
    banner() + " wrong numer of arguments... use 'brenvik [filename].svg [filename].cyc'\n\n";

std::string opening(const std::string& dots, const std::string& tour, bool variable = false) {
  return banner() + " variable line width is" + (variable ? " " : " not ") + "used.\n" + SEPARATOR +
         " .svg: " + dots + "\n .cyc: " + tour + "\n\n\n init\n" +
         "\n - read positions -----------------------------------------------------\n file: " + dots + "\n";
}

std::string format(const char* pattern, double a, double b = 0, double c = 0) {
  char text[1024];
  int length = std::snprintf(text, sizeof text, pattern, a, b, c);
  return std::string(text, static_cast<std::size_t>(length));
}

std::string pieceProgress(const std::string& piece) {
  char text[512];
  int length = std::snprintf(text, sizeof text, " %20.20s...                \r", piece.c_str());
  return std::string(text, static_cast<std::size_t>(length));
}

std::string dotProgress(const std::string& piece, double x, double y, double r) {
  return pieceProgress(piece) + format(" pos.: %7.3f %7.3f / rad.: %7.3f             \r", x, y, r);
}

std::string positionCount(long count) {
  return " number of positions: " + std::to_string(count) + "               \n";
}

std::string drawingStart(const std::string& tour) {
  return "\n - generate svg -------------------------------------------------------\n file: " + tour + "\n";
}

const std::string SUCCESS = " svg succesfull created (tsp_art.svg)...\n";

// ---- dot files, tours and the documents drawn from them ------------------------------------------

struct Dot {
  double x, y, r;
};

std::string dotLine(const Dot& d) {
  return format("<circle cx=\"%.10g\" cy=\"%.10g\" r=\"%.10g\"/>\n", d.x, d.y, d.r);
}

std::string dotFile(const std::vector<Dot>& dots) {
  std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
  for (const Dot& d : dots) text += dotLine(d);
  return text + "</svg>\n";
}

std::string dotsProgress(const std::vector<Dot>& dots) {
  std::string text;
  for (const Dot& d : dots) text += dotProgress(dotLine(d), d.x, d.y, d.r);
  return text + positionCount(static_cast<long>(dots.size()));
}

std::string tourFile(const std::vector<int>& order) {
  std::string text;
  for (int i : order) text += std::to_string(i) + "\n";
  return text;
}

std::string documentHeader(int width, int height) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- generated at brenvik  -->\n"
         "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
         "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
         "<svg version=\"1.1\" preserveAspectRatio=\"xMinYMin meet\" xmlns=\"http://www.w3.org/2000/svg\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" x=\"0px\" y=\"0px\" width=\"" +
         std::to_string(width) + "px\" height=\"" + std::to_string(height) + "px\" viewBox=\"0 0 " +
         std::to_string(width) + " " + std::to_string(height) + "\">\n";
}

std::string document(int width, int height, const std::string& elements) {
  return documentHeader(width, height) + " <g fill=\"black\" stroke=\"none\">\n" + elements +
         " </g>\n</svg>\n";
}

std::string pathElement(const std::string& data) {
  return " <path d=\"" + data + "Z\" stroke-width=\"0.25\" stroke=\"black\" fill=\"none\" />\n";
}

// Dots 1 unit apart along a line, already at the margin: entry i is the point (10 + i, 10).
std::vector<Dot> row(int count) {
  std::vector<Dot> dots;
  for (int i = 0; i < count; ++i) dots.push_back({10.0 + i, 10, 0.5});
  return dots;
}

std::vector<int> identity(int count) {
  std::vector<int> order;
  for (int i = 0; i < count; ++i) order.push_back(i);
  return order;
}

std::string rowPathData(int count) {
  std::string data;
  for (int i = 0; i < count; ++i) {
    data += (i == 0 ? "M" : "L") + format("%.3f %.3f ", 10.0 + i, 10);
    if (i % 40 == 0 && i != 0 && i != count - 1) data += "\n";
  }
  return data;
}

// ---- the table ------------------------------------------------------------------------------------

struct Case {
  std::string name;
  Files files; // the directory before the run
  std::vector<std::string> args;
  std::string console;
  int status;
  std::optional<std::string> document; // "tsp_art.svg" after the run; none when it must not exist
};

void check(const Case& c) {
  SCOPED_TRACE(c.name);
  Sandbox box;
  for (const auto& [name, bytes] : c.files) {
    if (bytes == "<dir>")
      fs::create_directory(box.dir / name);
    else
      writeFile(box.dir / name, bytes);
  }
  RunResult result = box.run(c.args);
  EXPECT_EQ(result.console, c.console);
  EXPECT_EQ(result.status, c.status);
  Files expected = c.files;
  if (c.document) expected["tsp_art.svg"] = *c.document;
  EXPECT_EQ(box.contents(), expected);
}

const std::vector<Dot> THREE = {{10, 10, 2}, {30, 10, 4}, {20, 25, 1}};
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
  auto run = [](const std::string& name, const std::vector<Dot>& dots, const std::string& tour,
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
  const std::vector<Dot> two = {{10, 10, 2}, {30, 10, 4}};
  const std::string forth =
      " <circle cx=\"10.000\" cy=\"10.000\" r=\"2.000\" />\n"
      " <path d=\"M 10.000,8.000 L 30.000,6.000 L 30.000,14.000 L 10.000,12.000 z\"/>\n";
  const std::string back = " <circle cx=\"30.000\" cy=\"10.000\" r=\"4.000\" />\n"
                           " <path d=\"M 30.000,14.000 L 10.000,12.000 L 10.000,8.000 L 30.000,6.000 z\"/>\n";
  const std::vector<Dot> twins = {{10, 10, 2}, {10, 10, 3}, {30, 10, 4}};
  auto run = [](const std::string& name, const std::vector<Dot>& dots, const std::string& tour,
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
  if (std::system("command -v xmllint >/dev/null && command -v rsvg-convert >/dev/null") != 0)
    GTEST_FAIL()
        << "xmllint and rsvg-convert are needed (packages libxml2-utils, w3c-sgml-lib, librsvg2-bin)";
  std::vector<Dot> ring;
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
