#pragma once
// Ending the process.

namespace brenvik {

// Ends the process with `status`; the caller has flushed what it must.
[[noreturn]] void endProcess(int status);

} // namespace brenvik
