#pragma once
// Support for end-to-end tests: a fresh temporary directory per run, the built brenvik run in it, and
// the console text and documents a run is expected to produce, built independently of the program.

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

namespace e2e {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

struct RunResult {
  std::string console;
  int status;
};

inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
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

inline const std::string SEPARATOR = " " + std::string(70, '-') + "\n";

inline std::string banner() {
  return "\n\n" + SEPARATOR + " brenvik\n" +
         " use 'brenvik [filename].svg [filename].cyc'    for constant line width\n"
         " use 'brenvik [filename].svg [filename].cyc +w' for variable line width\n" +
         SEPARATOR;
}

inline const std::string USAGE_FAILURE =
    banner() + " wrong numer of arguments... use 'brenvik [filename].svg [filename].cyc'\n\n";

inline std::string opening(const std::string& dots, const std::string& tour, bool variable = false) {
  return banner() + " variable line width is" + (variable ? " " : " not ") + "used.\n" + SEPARATOR +
         " .svg: " + dots + "\n .cyc: " + tour + "\n\n\n init\n" +
         "\n - read positions -----------------------------------------------------\n file: " + dots + "\n";
}

inline std::string format(const char* pattern, double a, double b = 0, double c = 0) {
  char text[1024];
  int length = std::snprintf(text, sizeof text, pattern, a, b, c);
  return std::string(text, static_cast<std::size_t>(length));
}

inline std::string pieceProgress(const std::string& piece) {
  char text[512];
  int length = std::snprintf(text, sizeof text, " %20.20s...                \r", piece.c_str());
  return std::string(text, static_cast<std::size_t>(length));
}

inline std::string dotProgress(const std::string& piece, double x, double y, double r) {
  return pieceProgress(piece) + format(" pos.: %7.3f %7.3f / rad.: %7.3f             \r", x, y, r);
}

inline std::string positionCount(long count) {
  return " number of positions: " + std::to_string(count) + "               \n";
}

inline std::string drawingStart(const std::string& tour) {
  return "\n - generate svg -------------------------------------------------------\n file: " + tour + "\n";
}

inline const std::string SUCCESS = " svg succesfull created (tsp_art.svg)...\n";

// ---- dot files, tours and the documents drawn from them ------------------------------------------

struct Dot {
  double x, y, r;
};

inline std::string dotLine(const Dot& d) {
  return format("<circle cx=\"%.10g\" cy=\"%.10g\" r=\"%.10g\"/>\n", d.x, d.y, d.r);
}

inline std::string dotFile(const std::vector<Dot>& dots) {
  std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
  for (const Dot& d : dots) text += dotLine(d);
  return text + "</svg>\n";
}

inline std::string dotsProgress(const std::vector<Dot>& dots) {
  std::string text;
  for (const Dot& d : dots) text += dotProgress(dotLine(d), d.x, d.y, d.r);
  return text + positionCount(static_cast<long>(dots.size()));
}

inline std::string tourFile(const std::vector<int>& order) {
  std::string text;
  for (int i : order) text += std::to_string(i) + "\n";
  return text;
}

inline std::string documentHeader(int width, int height) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- generated at brenvik  -->\n"
         "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
         "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
         "<svg version=\"1.1\" preserveAspectRatio=\"xMinYMin meet\" xmlns=\"http://www.w3.org/2000/svg\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" x=\"0px\" y=\"0px\" width=\"" +
         std::to_string(width) + "px\" height=\"" + std::to_string(height) + "px\" viewBox=\"0 0 " +
         std::to_string(width) + " " + std::to_string(height) + "\">\n";
}

inline std::string document(int width, int height, const std::string& elements) {
  return documentHeader(width, height) + " <g fill=\"black\" stroke=\"none\">\n" + elements +
         " </g>\n</svg>\n";
}

inline std::string pathElement(const std::string& data) {
  return " <path d=\"" + data + "Z\" stroke-width=\"0.25\" stroke=\"black\" fill=\"none\" />\n";
}

// Dots 1 unit apart along a line, already at the margin: entry i is the point (10 + i, 10).
inline std::vector<Dot> row(int count) {
  std::vector<Dot> dots;
  for (int i = 0; i < count; ++i) dots.push_back({10.0 + i, 10, 0.5});
  return dots;
}

inline std::vector<int> identity(int count) {
  std::vector<int> order;
  for (int i = 0; i < count; ++i) order.push_back(i);
  return order;
}

inline std::string rowPathData(int count) {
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

inline void check(const Case& c) {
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

} // namespace e2e
