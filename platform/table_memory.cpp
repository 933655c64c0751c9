#include "platform/table_memory.hpp"

#include <sys/mman.h>

namespace brenvik {

void* allocateTableMemory(std::size_t bytes) {
  void* block =
      ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

void releaseTableMemory(void* block, std::size_t bytes) {
  if (block) ::munmap(block, bytes);
}

} // namespace brenvik
