#pragma once
// brenvik-plot's files: the dots and the tour read with brenvik's readers, and the documents written
// through a file that replaces its target only when complete.

#include "dots/position_table.hpp"
#include "plot/plot_arrays.hpp"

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

// Reads both files with brenvik's readers (same grammar, same limits); the failure as one line.
std::optional<std::string> readPlotInput(const std::string& dotsFile, const std::string& tourFile,
                                         PlotInput& input);

// Writes `text` to `fileName` under a temporary name and renames it into place; nothing is left behind
// on failure.
std::optional<std::string> writeDocumentFile(const std::string& fileName, std::string_view text);

} // namespace brenvik
