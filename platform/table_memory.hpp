#pragma once
// Memory for a large table that is filled from the front, zero-filled. First touches of fresh memory
// are costly, so it comes in huge pages where the host offers them.

#include <cstddef>

namespace brenvik {

// Null when the memory cannot be had.
void* allocateTableMemory(std::size_t bytes);
void releaseTableMemory(void* block, std::size_t bytes);

} // namespace brenvik
