// The companion programs stand in one frame: their usage errors, help, version, missing inputs and
// uncreatable outputs behave and read alike, with the system's reason, whatever the program; and an
// interrupt during the work removes the unfinished output and leaves the earlier file of its name.

#include "tests/program_folder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using e2e::Outcome;

struct Companion {
  const char* name;
  const char* program;
  const char* synopsis;
  std::string (*arguments)(const std::string& input, const std::string& output);
  bool seeded; // takes --seed
};

const Companion COMPANIONS[] = {
    {"brenvik-stipple", BRENVIK_STIPPLE_EXE, "[options] IMAGE COUNT DOTS.svg",
     [](const std::string& input, const std::string& output) { return input + " 10 " + output; }, true},
    {"brenvik-tour", BRENVIK_TOUR_EXE, "[options] DOTS [TOUR | DOTS...]",
     [](const std::string& input, const std::string& output) { return input + " " + output; }, true},
    {"brenvik-plot", BRENVIK_PLOT_EXE, "[options] DOTS TOUR [DOTS TOUR]... OUT",
     [](const std::string& input, const std::string& output) { return input + " tour.cyc " + output; },
     false},
};

struct Folder : e2e::Folder {
  explicit Folder(const std::string& name) : e2e::Folder("brenvik_companions_", name) {
    write("dots.pgm", "P2 2 1 255\n0 255\n");
    write("dots.svg", "<circle cx=\"1\" cy=\"1\" r=\"1\"/>\n<circle cx=\"5\" cy=\"1\" r=\"1\"/>\n"
                      "<circle cx=\"3\" cy=\"4\" r=\"1\"/>\n");
    write("tour.cyc", "0\n1\n2\n");
    fs::create_directory(path("folder"));
  }
};

std::string input(const Companion& companion) {
  return std::string(companion.name) == "brenvik-stipple" ? "dots.pgm" : "dots.svg";
}

TEST(Companions, ReadAlike) {
  for (const Companion& c : COMPANIONS) {
    SCOPED_TRACE(c.name);
    Folder f(std::string(c.name).substr(8));
    const std::string name = c.name;
    const std::string usage = "usage: " + name + " " + c.synopsis + "\n";

    const Outcome help = f.run(c.program, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind(usage + "\n", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");

    const Outcome version = f.run(c.program, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, name + " " + BRENVIK_VERSION + "\n");
    EXPECT_EQ(version.err, "");

    const Outcome unknown = f.run(c.program, "--frobnicate " + c.arguments(input(c), "out.svg"));
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, name + ": unknown option --frobnicate\n" + usage);

    // The options they share read alike.
    std::vector<std::pair<std::string, std::string>> badValues = {
        {"--threads 0", "--threads needs a whole number from 1 to 256, not \"0\""},
        {"--threads=257", "--threads needs a whole number from 1 to 256, not \"257\""},
        {"--threads two", "--threads needs a whole number from 1 to 256, not \"two\""},
    };
    if (c.seeded) {
      badValues.push_back({"--seed -1", "--seed needs a whole number, not \"-1\""});
      badValues.push_back(
          {"--seed 18446744073709551616", "--seed needs a whole number, not \"18446744073709551616\""});
    }
    for (const auto& [option, problem] : badValues) {
      const Outcome bad = f.run(c.program, option + " " + c.arguments(input(c), "out.svg"));
      EXPECT_EQ(bad.status, 2) << option;
      EXPECT_EQ(bad.err, name + ": " + problem + "\n" + usage);
    }

    const std::pair<std::string, std::string> failures[] = {
        {c.arguments("missing", "out.svg"), "missing: No such file or directory"},
        {c.arguments("folder", "out.svg"), "folder: Is a directory"},
        {c.arguments(input(c), "no/such/out.svg"), "no/such/out.svg: No such file or directory"},
        {c.arguments(input(c), "folder"), "folder: Is a directory"},
    };
    for (const auto& [arguments, reason] : failures) {
      SCOPED_TRACE(arguments);
      const Outcome failed = f.run(c.program, arguments);
      EXPECT_EQ(failed.status, 1);
      EXPECT_EQ(failed.out, "");
      EXPECT_EQ(failed.err, name + ": " + reason + "\n");
    }
    EXPECT_FALSE(fs::exists(f.path("out.svg")));
  }
}

// Starts the program in the folder with its console on /dev/null, under BRENVIK_RUNNER when set.
pid_t start(const Folder& f, const char* program, const std::vector<std::string>& arguments) {
  pid_t child = ::fork();
  if (child == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (::chdir(f.root.c_str()) != 0 || ::dup2(quiet, STDOUT_FILENO) < 0 || ::dup2(quiet, STDERR_FILENO) < 0)
      ::_exit(126);
    e2e::execUnderRunner(program, arguments);
    ::_exit(127);
  }
  return child;
}

bool holdsTemporaryFile(const Folder& f) {
  for (const auto& entry : fs::directory_iterator(f.root))
    if (entry.path().extension() == ".tmp") return true;
  return false;
}

// Each program at work on a job far longer than the wait (a hundred thousand relaxation steps, a
// thousand seconds of kicks, a ribbon thousands of pens wide), its output's temporary file made: the
// interrupt ends the run by its signal, removes that file and leaves the earlier output as it was.
TEST(Companions, InterruptsRemoveTheUnfinishedFile) {
  struct Job {
    const char* program;
    std::vector<std::string> arguments;
    std::string output;
  };
  std::string dots = "<svg>\n";
  for (int k = 0; k < 200; ++k)
    dots += "<circle cx=\"" + std::to_string(k * 37 % 101) + "\" cy=\"" + std::to_string(k * 59 % 97) +
            "\" r=\"1\"/>\n";
  const Job jobs[] = {
      {BRENVIK_STIPPLE_EXE, {"--iterations", "100000", "dots.pgm", "2000", "out.svg"}, "out.svg"},
      {BRENVIK_TOUR_EXE, {"--seconds", "1000", "many.svg", "out.cyc"}, "out.cyc"},
      {BRENVIK_PLOT_EXE,
       {"--style", "ribbon-pen", "--pen", "0.05px", "wide.svg", "two.cyc", "out.svg"},
       "out.svg"},
  };
  for (const Job& job : jobs) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(job.program) + " " + std::to_string(signal));
      Folder f("interrupted");
      f.write(job.output, "an earlier file\n");
      f.write("many.svg", dots);
      f.write("wide.svg",
              "<circle cx=\"100\" cy=\"100\" r=\"60\"/>\n<circle cx=\"300\" cy=\"100\" r=\"60\"/>\n");
      f.write("two.cyc", "0\n1\n");
      const std::vector<std::string> before = f.names();
      const pid_t child = start(f, job.program, job.arguments);
      // Long enough for a start under valgrind on a busy machine.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
      while (!holdsTemporaryFile(f) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      EXPECT_TRUE(holdsTemporaryFile(f));
      ::kill(child, signal);
      int status = 0;
      ::waitpid(child, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
      EXPECT_EQ(WTERMSIG(status), signal);
      EXPECT_EQ(f.names(), before);
      EXPECT_EQ(f.read(job.output), "an earlier file\n");
    }
  }
}

} // namespace
