#pragma once
// A companion program's files taken whole: an input read into memory, and an output written through a
// replacement file (platform/replacement_file), so that the target changes only when the whole of it
// is written. Both fail with the system's own reason, as "PATH: reason".

#include "platform/failure.hpp"

#include <string>
#include <string_view>

namespace brenvik {

// Replaces `bytes` with the whole of the file at `path`.
Failure readWholeFile(const std::string& path, std::string& bytes);

// Writes `bytes` to a temporary file beside `path` and renames it over `path` once complete; on a
// failure the target is as it was and no temporary file is left.
Failure writeWholeFile(const std::string& path, std::string_view bytes);

} // namespace brenvik
