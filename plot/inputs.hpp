#pragma once
// brenvik-plot's one meeting point with the rooms it shares with brenvik: the dot and tour readers, the
// exact number text and the file that replaces its target only when complete.

#include "dots/position_table.hpp"
#include "plot/large_memory.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

struct PlotInput {
  std::int32_t dotCount = 0;
  Positions stops; // the dots in tour order
};

// At the start of main: an interrupt then removes an unfinished document as it ends the run.
void prepareProcess();

// Reads both files with brenvik's readers (same grammar, same limits); the failure as one line.
std::optional<std::string> readPlotInput(const std::string& dotsFile, const std::string& tourFile,
                                         PlotInput& input);

// Room one number needs in writeDecimal3.
inline constexpr std::size_t DECIMAL3_ROOM = 320;

// `value` with three decimals, correctly rounded, as brenvik writes its numbers.
char* writeDecimal3(char* out, double value);

// Writes `text` to `fileName` under a temporary name and renames it into place; nothing is left behind
// on failure.
std::optional<std::string> writeDocumentFile(const std::string& fileName, std::string_view text);

} // namespace brenvik
