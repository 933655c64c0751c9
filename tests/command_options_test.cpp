#include "platform/command_options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenvik {
namespace {

constexpr std::string_view FLAGS[] = {"--fast"};
constexpr std::string_view VALUED[] = {"--size", "--name"};

// The walk written out: each option set as name[value], each file as <file>, then what was asked for
// or the usage error.
std::string walk(std::vector<std::string_view> arguments) {
  std::string record;
  WalkedArguments walked =
      walkArguments(arguments, {FLAGS, VALUED}, [&record](std::string_view name, std::string_view value) {
        record.append(name).append("[").append(value).append("] ");
        if (value == "bad") return Failure("no good");
        return Failure();
      });
  for (std::string_view file : walked.files) record.append("<").append(file).append("> ");
  if (walked.askedFor == AskedFor::help) record += "help";
  if (walked.askedFor == AskedFor::version) record += "version";
  if (walked.usageError) record += "error: " + *walked.usageError;
  return record;
}

TEST(CommandOptions, WalksOptionsAndFiles) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string walked;
  };
  const Case cases[] = {
      {{"a", "--size", "3", "b"}, "--size[3] <a> <b> "},
      {{"--size=3", "--name=x=y"}, "--size[3] --name[x=y] "},
      {{"--size=", "a"}, "--size[] <a> "},
      {{"--size", "--fast"}, "--size[--fast] "},
      {{"--fast", "-", "a"}, "--fast[] <-> <a> "},
      {{"--", "--fast", "-h"}, "<--fast> <-h> "},
      {{"a", "-h", "--bogus"}, "<a> help"},
      {{"--version", "--size"}, "version"},
      {{"--help=x"}, "error: unknown option --help=x"},
      {{"--fast=1"}, "error: unknown option --fast=1"},
      {{"-x", "a"}, "error: unknown option -x"},
      {{"a", "--size"}, "<a> error: --size needs a value"},
      {{"--name", "bad", "--fast"}, "--name[bad] error: no good"},
  };
  for (const Case& c : cases) EXPECT_EQ(walk(c.arguments), c.walked) << c.walked;
}

} // namespace
} // namespace brenvik
