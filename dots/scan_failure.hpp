#pragma once
// How a companion program words a dot file the scanner turned down.

#include "dots/dot_scanner.hpp"
#include "platform/failure.hpp"

#include <string_view>

namespace brenvik {

// Nothing when `scan` is ok; `error` is the reader's error number, for an unreadable file.
Failure dotScanFailure(DotScan scan, std::string_view fileName, int error);

// The dots of a whole dot file's text, read by brenvik's scanner into a new `table`, worded as
// dotScanFailure words a refusal.
Failure scanDotText(std::string_view text, std::string_view fileName, PositionTable& table);

} // namespace brenvik
