#include "platform/command_options.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

namespace brenvik {

namespace {

bool named(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

WalkedArguments walkArguments(std::span<const std::string_view> arguments, const OptionNames& names,
                              const SetOption& setOption) {
  WalkedArguments walked;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      walked.files.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") {
      walked.askedFor = AskedFor::help;
      return walked;
    }
    if (argument == "--version") {
      walked.askedFor = AskedFor::version;
      return walked;
    }
    const std::string_view name = argument.substr(0, argument.find('='));
    if (named(names.flags, argument)) {
      walked.usageError = setOption(argument, {});
    } else if (!named(names.valued, name)) {
      walked.usageError = "unknown option " + std::string(argument);
    } else if (name.size() < argument.size()) {
      walked.usageError = setOption(name, argument.substr(name.size() + 1));
    } else if (i + 1 < arguments.size()) {
      walked.usageError = setOption(name, arguments[++i]);
    } else {
      walked.usageError = std::string(name) + " needs a value";
    }
    if (walked.usageError) return walked;
  }
  return walked;
}

} // namespace brenvik
