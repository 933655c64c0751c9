#pragma once
// The options of a companion program's command line: `--name=value` or `--name value`, flags without
// a value, `--` ending the options, and --help (-h) and --version, which end the walk. Each program
// names its own options and sets them; the walk words the usage errors the same for all.

#include "platform/failure.hpp"

#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace brenvik {

enum class AskedFor { nothing, help, version };

struct OptionNames {
  std::span<const std::string_view> flags;  // options without a value
  std::span<const std::string_view> valued; // options with a value
};

// Sets option `name` to `value` (empty for a flag); the problem when the value does not fit it.
using SetOption = std::function<Failure(std::string_view name, std::string_view value)>;

struct WalkedArguments {
  AskedFor askedFor = AskedFor::nothing;
  std::vector<std::string_view> files; // the arguments that are no options, in order
  Failure usageError;
};

// `arguments` without the program's name. Stops at the first usage error.
WalkedArguments walkArguments(std::span<const std::string_view> arguments, const OptionNames& names,
                              const SetOption& setOption);

} // namespace brenvik
