#include "platform/table_memory.hpp"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

// Under AddressSanitizer the table comes from the heap instead, so that every index into it is checked;
// in WebAssembly too, whose mmap is the heap and cannot give back part of a mapping.
#if defined(__SANITIZE_ADDRESS__) || defined(__EMSCRIPTEN__)
#define BRENVIK_HEAP_TABLE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRENVIK_HEAP_TABLE 1
#endif
#endif

namespace brenvik {

#ifdef BRENVIK_HEAP_TABLE

void* allocateTableMemory(std::size_t bytes) {
  return std::calloc(1, bytes);
}
void releaseTableMemory(void* block, std::size_t) {
  std::free(block);
}

#else

namespace {

constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;

std::size_t hugeRounded(std::size_t bytes) {
  return (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
}

} // namespace

// Whole 2 MiB pages on 2 MiB boundaries, marked for transparent huge pages: a full table then costs a
// handful of page faults instead of one per 4 KiB, and a small one touches only its first huge page.
void* allocateTableMemory(std::size_t bytes) {
  const std::size_t size = hugeRounded(bytes);
  void* mapping =
      ::mmap(nullptr, size + HUGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapping);
  const auto aligned = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
  // Give back the slack on either side of the aligned block.
  if (aligned > start) ::munmap(mapping, aligned - start);
  ::munmap(reinterpret_cast<void*>(aligned + size), start + HUGE_PAGE - aligned);
  ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void releaseTableMemory(void* block, std::size_t bytes) {
  if (block) ::munmap(block, hugeRounded(bytes));
}

#endif

} // namespace brenvik
