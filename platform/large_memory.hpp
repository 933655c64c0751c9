#pragma once
// Containers for large arrays (a drawing's dots, pen points, a document's text). Blocks of a MiB and
// more come from the table memory, in huge pages where the host offers them: a first touch of fresh
// memory is costly, and a large drawing would otherwise spend more time in page faults than in its work.

#include "platform/table_memory.hpp"

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace brenvik {

inline constexpr std::size_t LARGE_BLOCK = std::size_t{1} << 20;

template <typename T> struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <typename U> LargeAllocator(const LargeAllocator<U>&) {}

  T* allocate(std::size_t n) {
    if (n * sizeof(T) < LARGE_BLOCK) return std::allocator<T>().allocate(n);
    void* block = allocateTableMemory(n * sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* p, std::size_t n) {
    if (n * sizeof(T) < LARGE_BLOCK) {
      std::allocator<T>().deallocate(p, n);
    } else {
      releaseTableMemory(p, n * sizeof(T));
    }
  }
  template <typename U> bool operator==(const LargeAllocator<U>&) const { return true; }
};

template <typename T> using LargeVector = std::vector<T, LargeAllocator<T>>;

using LargeText = std::basic_string<char, std::char_traits<char>, LargeAllocator<char>>;

} // namespace brenvik
