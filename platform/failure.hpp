#pragma once
// How a stage that cannot go on tells the driver: the console line the run ends with. Stages return
// it instead of ending the process themselves, so that every stage can be tested and fuzzed in-process.

#include <optional>
#include <string>
#include <string_view>

namespace brenvik {

// Empty when the stage succeeded; otherwise the message that `finish` prints before the run ends.
using Failure = std::optional<std::string>;

// The one message for an input file that cannot be opened or read, whichever file it is.
inline std::string fileNotValidMessage(std::string_view fileName) {
  return std::string(" file ").append(fileName).append(" not valid...\n");
}

} // namespace brenvik
