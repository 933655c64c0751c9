// Hostile and broken input, and a hostile host: binary and oddly encoded files, other tools' SVG,
// absurd tour entries, names that lead nowhere, an output folder that refuses writes and a disk that
// fills up. Every run ends with its message and status and leaves the directory as the table says.

#include "end_to_end.hpp"

#include <random>

namespace {

using namespace e2e;
using namespace std::string_literals;

const std::vector<Position> THREE = {{10, 10, 2}, {30, 10, 4}, {20, 25, 1}};
const std::string THREE_DOTS = dotFile(THREE);
const std::string THREE_PATH = document(40, 35, pathElement("M10.000 10.000 L30.000 10.000 L20.000 25.000 "));
const std::string NO_MATCH = "no match svg file...\n\n";

std::string opened(bool variable = false) {
  return opening("d.svg", "t.cyc", variable);
}

std::string mismatch(long dots, long entries) {
  return " number of positions in svg: " + std::to_string(dots) +
         "\n number of positions in cyc: " + std::to_string(entries) +
         "\n both positions should be equals... positions don't match...\n\n";
}

std::string randomBytes(std::size_t count, unsigned seed) {
  std::minstd_rand random(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// How many entries a tour file holds: one per line, and one more for every further 127 bytes of a line.
long tourEntries(const std::string& bytes) {
  long entries = 0;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    std::size_t line = (end == std::string::npos ? bytes.size() : end + 1) - start;
    entries += static_cast<long>((line + 126) / 127);
    start += line;
  }
  return entries;
}

std::string utf16le(const std::string& ascii) {
  std::string bytes = "\xff\xfe";
  for (char c : ascii) bytes += std::string(1, c) + '\0';
  return bytes;
}

// A dot file whose dots are all well formed, with a tour that fits: the run draws THREE_PATH.
Case drawsThree(const std::string& name, const std::string& dots, const std::string& progress,
                const std::string& tour) {
  return {name,
          {{"d.svg", dots}, {"t.cyc", tour}},
          {"d.svg", "t.cyc"},
          opened() + progress + positionCount(3) + drawingStart("t.cyc") + SUCCESS,
          0,
          THREE_PATH};
}

// A dot file that ends the run while it is read.
Case failsReading(const std::string& name, const std::string& dots, const std::string& progress,
                  const std::string& message) {
  return {
      name,        {{"d.svg", dots}, {"t.cyc", "0\n"}}, {"d.svg", "t.cyc"}, opened() + progress + message, 1,
      std::nullopt};
}

TEST(BadInput, BinaryAndEncodedFiles) {
  const std::string noise = randomBytes(1 << 16, 7);
  ASSERT_EQ(noise.find("circle"), std::string::npos);
  const std::string nulls = "<circle cx=\"10\" cy=\"10\" r=\"2\"/>\0 r=\"9\" circle\n"s
                            "\0<circle cx=\"5\" cy=\"5\" r=\"5\"/>\n"s
                            "<circle cx=\"30\" cy=\"10\" r=\"4\"/>\0\n"s
                            "<circle cx=\"20\" cy=\"25\" r=\"1\"/>\n"s;
  const std::string nullsProgress = dotProgress("<circle cx=\"10\" cy=\"10\" r=\"2\"/>", 10, 10, 2) +
                                    dotProgress("<circle cx=\"30\" cy=\"10\" r=\"4\"/>", 30, 10, 4) +
                                    dotProgress("<circle cx=\"20\" cy=\"25\" r=\"1\"/>\n", 20, 25, 1);
  const std::string returns = "<svg>\r<circle cx=\"10\" cy=\"10\" r=\"2\"/>\r<circle cx=\"30\" cy=\"10\" "
                              "r=\"4\"/>\r<circle cx=\"20\" cy=\"25\" r=\"1\"/>\r</svg>\r";
  const Case cases[] = {
      {"random bytes as the dot file",
       {{"d.svg", noise}, {"t.cyc", ""}},
       {"d.svg", "t.cyc"},
       opened() + positionCount(0) + drawingStart("t.cyc") + SUCCESS,
       0,
       document(20, 20, pathElement(""))},
      {"random bytes as the tour",
       {{"d.svg", THREE_DOTS}, {"t.cyc", noise}},
       {"d.svg", "t.cyc"},
       opened() + dotsProgress(THREE) + drawingStart("t.cyc") + mismatch(3, tourEntries(noise)),
       1,
       std::nullopt},
      failsReading("a NUL hides the radius", "<circle cx=\"1\" cy=\"2\"\0 r=\"3\"/>\n"s,
                   pieceProgress("<circle cx=\"1\" cy=\"2\""), NO_MATCH),
      drawsThree("a NUL ends each line early", nulls, nullsProgress, "0\0 7\n1\n2\0\n"s),
      {"only CR line ends: one piece, one dot, one entry",
       {{"d.svg", returns}, {"t.cyc", "0\r1\r2\r"}},
       {"d.svg", "t.cyc"},
       opened() + dotProgress(returns, 10, 10, 2) + positionCount(1) + drawingStart("t.cyc") + SUCCESS,
       0,
       document(20, 20, pathElement("M10.000 10.000 "))},
      {"UTF-16: no dot, and four entries",
       {{"d.svg", utf16le(THREE_DOTS)}, {"t.cyc", utf16le("0\n1\n2\n")}},
       {"d.svg", "t.cyc"},
       opened() + positionCount(0) + drawingStart("t.cyc") + mismatch(0, 4),
       1,
       std::nullopt},
  };
  for (const Case& c : cases) check(c);
}

// Lines of 50 MB without a line end. The files are too large for the table's copies and its failure
// reports, so each run is checked here with plain comparisons.
TEST(BadInput, FiftyMegabyteLines) {
  constexpr std::size_t size = 50'000'000;
  const std::string element = "<circle cx=\"1\" cy=\"2\" r=\"3\"/>";
  std::string circles;
  circles.reserve(size + element.size());
  while (circles.size() < size) circles += element;
  circles.resize(size);
  // Every 255-byte piece of the line holds whole elements, so each makes one dot; its progress lines
  // depend only on where in an element the piece starts.
  std::vector<std::string> phases;
  for (std::size_t phase = 0; phase < element.size(); ++phase)
    phases.push_back(dotProgress(circles.substr(phase, 255), 1, 2, 3));
  std::string progress;
  long pieces = 0;
  for (std::size_t at = 0; at < size; at += 255, ++pieces) progress += phases[at % element.size()];
  const std::string digits(size, '7');
  struct Run {
    const char* name;
    const std::string& dots;
    const std::string& tour;
    std::string console;
  };
  const Run runs[] = {
      {"a line of circles", circles, "",
       opened() + progress + positionCount(pieces) + drawingStart("t.cyc") + mismatch(pieces, 0)},
      {"a line of digits as the tour", THREE_DOTS, digits,
       opened() + dotsProgress(THREE) + drawingStart("t.cyc") +
           mismatch(3, static_cast<long>((size + 126) / 127))},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.name);
    Sandbox box;
    writeFile(box.dir / "d.svg", r.dots);
    writeFile(box.dir / "t.cyc", r.tour);
    RunResult result = box.run({"d.svg", "t.cyc"});
    EXPECT_TRUE(result.console == r.console) << "console text differs, " << result.console.size() << " bytes";
    EXPECT_EQ(result.status, 1);
    Files after = box.contents();
    EXPECT_EQ(after.size(), 2u);
    EXPECT_TRUE(after["d.svg"] == r.dots && after["t.cyc"] == r.tour);
  }
}

TEST(BadInput, OtherToolsSvg) {
  const std::string editor = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                             "<svg\n   width=\"210mm\"\n   height=\"297mm\"\n   viewBox=\"0 0 210 297\">\n"
                             "  <g\n     id=\"layer1\">\n    <circle\n       style=\"fill:#000000\"\n"
                             "       id=\"path1\"\n       cx=\"12.5\"\n       cy=\"7\"\n       r=\"1.5\" />\n"
                             "  </g>\n</svg>\n";
  const std::string closed = "<circle cx=\"10\" cy=\"10\" r=\"2\">\n</circle>\n";
  const std::string units = "<circle cx=\"12.5px\" cy=\"1e1\" r=\"2.5mm\"/>\n"
                            "<circle cx=\"3E2\" cy=\"+7\" r=\"1.5pt\"/>\n";
  const std::string colour =
      "<svg:circle color=\"#000\" cx=\"10\" cy=\"10\" r=\"2\" transform=\"scale(2)\"/>\n";
  const Case cases[] = {
      failsReading("attributes on lines of their own", editor, pieceProgress("    <circle\n"), NO_MATCH),
      failsReading("single quotes", "<circle cx='10' cy='10' r='2'/>\n",
                   pieceProgress("<circle cx='10' cy='10' r='2'/>\n"), NO_MATCH),
      failsReading("spaces around the equals signs", "<circle cx = \"10\" cy = \"10\" r = \"2\"/>\n",
                   pieceProgress("<circle cx = \"10\" cy = \"10\" r = \"2\"/>\n"), NO_MATCH),
      failsReading("a closing tag on its own line", closed,
                   dotProgress("<circle cx=\"10\" cy=\"10\" r=\"2\">\n", 10, 10, 2) +
                       pieceProgress("</circle>\n"),
                   NO_MATCH),
      {"units, exponents and signs end the values",
       {{"d.svg", units}, {"t.cyc", "1\n0\n"}},
       {"d.svg", "t.cyc"},
       opened() + dotProgress("<circle cx=\"12.5px\" cy=\"1e1\" r=\"2.5mm\"/>\n", 12.5, 1, 2.5) +
           dotProgress("<circle cx=\"3E2\" cy=\"+7\" r=\"1.5pt\"/>\n", 3, 0, 1.5) + positionCount(2) +
           drawingStart("t.cyc") + SUCCESS,
       0,
       document(29, 21, pathElement("M10.000 10.000 L19.500 11.000 "))},
      {"a prefix, and an attribute name ending in r that takes the radius",
       {{"d.svg", colour}, {"t.cyc", "0\n"}},
       {"d.svg", "t.cyc", "+w"},
       opened(true) + dotProgress(colour, 10, 10, 0) + positionCount(1) + drawingStart("t.cyc") + SUCCESS,
       0,
       document(20, 20, " <circle cx=\"10.000\" cy=\"10.000\" r=\"0.000\" />\n")},
  };
  for (const Case& c : cases) check(c);
}

// Values just below 10000 print as "10000.000": the fifth integer digit appears by rounding alone.
TEST(BadInput, ValuesThatRoundUpToAnotherDigit) {
  const std::vector<Position> dots = {{0, 0, 1}, {9989.9996, 9999.9996, 9999.9996}};
  check({"constant width",
         {{"d.svg", dotFile(dots)}, {"t.cyc", "0\n1\n"}},
         {"d.svg", "t.cyc"},
         opened() + dotsProgress(dots) + drawingStart("t.cyc") + SUCCESS,
         0,
         document(10009, 10019,
                  pathElement("M10.000 10.000 L" + format("%.3f %.3f ", 9989.9996 + 10, 9999.9996 + 10)))});
}

TEST(BadInput, TourEntries) {
  auto run = [](const std::string& name, const std::string& tour, const std::string& tail, int status,
                const std::optional<std::string>& doc) {
    return Case{name,
                {{"d.svg", THREE_DOTS}, {"t.cyc", tour}},
                {"d.svg", "t.cyc"},
                opened() + dotsProgress(THREE) + drawingStart("t.cyc") + tail,
                status,
                doc};
  };
  const Case cases[] = {
      run("words, signs, exponents and fractions read as atoi reads them", "abc\n+1e9\n2.9\n", SUCCESS, 0,
          THREE_PATH),
      run("minus zero is dot 0", "0\n1\n-0\n", SUCCESS, 0,
          document(40, 35, pathElement("M10.000 10.000 L30.000 10.000 L10.000 10.000 "))),
      run("a huge entry", "0\n99999999999999999999999999\n2\n", " index out of range in cyc line 2...\n\n", 1,
          std::nullopt),
      run("a huge negative entry", "0\n1\n-99999999999999999999\n",
          " index out of range in cyc line 3...\n\n", 1, std::nullopt),
      run("2^31, which a 32-bit int would make negative", "2147483648\n1\n2\n",
          " index out of range in cyc line 1...\n\n", 1, std::nullopt),
  };
  for (const Case& c : cases) check(c);
}

TEST(BadInput, NamesThatLeadNowhere) {
  const Case cases[] = {
      {"the dot file is a link to nothing",
       {{"d.svg", "<link:gone.svg>"}, {"t.cyc", "0\n"}},
       {"d.svg", "t.cyc"},
       opened() + " file d.svg not valid...\n\n",
       1,
       std::nullopt},
      {"the tour is a link to nothing",
       {{"d.svg", THREE_DOTS}, {"t.cyc", "<link:gone.cyc>"}},
       {"d.svg", "t.cyc"},
       opened() + dotsProgress(THREE) + drawingStart("t.cyc") + " file t.cyc not valid...\n\n",
       1,
       std::nullopt},
      {"an empty name",
       {{"t.cyc", "0\n"}},
       {"", "t.cyc"},
       opening("", "t.cyc") + " file  not valid...\n\n",
       1,
       std::nullopt},
      {"the working directory as the tour",
       {{"d.svg", THREE_DOTS}},
       {"d.svg", "."},
       opening("d.svg", ".") + dotsProgress(THREE) + drawingStart(".") + " file . not valid...\n\n",
       1,
       std::nullopt},
  };
  for (const Case& c : cases) check(c);
}

// A copy of the program in a folder of its own that every user may enter, wherever the build lies.
struct PublicCopy {
  fs::path dir;
  std::string program;
  PublicCopy() {
    std::string pattern = (fs::temp_directory_path() / "brenvik_program_XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    program = (dir / "brenvik").string();
    fs::copy_file(BRENVIK_EXE, program);
  }
  PublicCopy(const PublicCopy&) = delete;
  PublicCopy& operator=(const PublicCopy&) = delete;
  ~PublicCopy() { fs::remove_all(dir); }
};

// Permissions that refuse the user, with root's rights given up for the run: an input it may not read,
// or a folder where it may not create the document beside the earlier one.
TEST(BadInput, PermissionsThatRefuseTheUser) {
  const PublicCopy copy;
  struct Refusal {
    const char* name;
    const char* unreadable; // the file without any permission, or none
    std::string console;
  };
  const std::string drawing = opened() + dotsProgress(THREE) + drawingStart("t.cyc");
  const Refusal refusals[] = {
      {"a dot file the user may not read", "d.svg", opened() + " file d.svg not valid...\n\n"},
      {"a tour the user may not read", "t.cyc", drawing + " file t.cyc not valid...\n\n"},
      {"a folder that refuses new files", nullptr, drawing + "svg problem...\n"},
  };
  const Files files = {
      {"d.svg", THREE_DOTS}, {"t.cyc", "0\n1\n2\n"}, {"tsp_art.svg", "an earlier drawing\n"}};
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    Sandbox box;
    for (const auto& [name, bytes] : files) writeFile(box.dir / name, bytes);
    if (r.unreadable) fs::permissions(box.dir / r.unreadable, fs::perms::none);
    fs::permissions(box.dir, readOnly);
    RunResult result = box.run({"d.svg", "t.cyc"},
                               {.fileSize = std::nullopt, .unprivileged = true, .program = copy.program});
    fs::permissions(box.dir, fs::perms::owner_all);
    if (r.unreadable) fs::permissions(box.dir / r.unreadable, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(result.console, r.console);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(box.contents(), files);
  }
}

// A disk that fills up while the document is written: with room for every byte but the last, or for
// none, the earlier drawing stays as it was and no temporary file is left; with room for all, it is
// replaced.
TEST(BadInput, AFullDisk) {
  const std::vector<Position> dots = row(300);
  const Files files = {
      {"d.svg", dotFile(dots)}, {"t.cyc", tourFile(identity(300))}, {"tsp_art.svg", "earlier\n"}};
  const std::string drawing = document(319, 20, pathElement(rowPathData(300)));
  const std::string run = opened() + dotsProgress(dots) + drawingStart("t.cyc");
  for (rlim_t room : {rlim_t{0}, rlim_t{1}, rlim_t{4096}, rlim_t{drawing.size() - 1}}) {
    SCOPED_TRACE(room);
    check({"no room", files, {"d.svg", "t.cyc"}, run + "svg problem...\n", 1, "earlier\n"},
          {.fileSize = room});
  }
  check({"room enough", files, {"d.svg", "t.cyc"}, run + SUCCESS, 0, drawing}, {.fileSize = drawing.size()});
}

} // namespace
