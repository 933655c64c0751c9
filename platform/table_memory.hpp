#pragma once
// Memory for a large table that is filled from the front: zero-filled and faulted in by one request,
// which costs far less than one page fault per page as the table fills.

#include <cstddef>

namespace brenvik {

// Null when the memory cannot be had.
void* allocateTableMemory(std::size_t bytes);
void releaseTableMemory(void* block, std::size_t bytes);

} // namespace brenvik
