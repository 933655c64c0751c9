#pragma once
// Containers for the large arrays of a drawing (dots, pen points, the document text). Blocks of a
// MiB and more come in huge pages where the host offers them: a first touch of fresh memory is costly,
// and a large drawing would otherwise spend more time in page faults than in its own work.

#include "dots/position_table.hpp"

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace brenvik {

inline constexpr std::size_t LARGE_BLOCK = std::size_t{1} << 20;

// Zero-filled; null when the memory cannot be had. (In plot/inputs.cpp, with the other calls into the
// shared rooms.)
void* allocateLarge(std::size_t bytes);
void releaseLarge(void* block, std::size_t bytes);

template <typename T> struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <typename U> LargeAllocator(const LargeAllocator<U>&) {}

  T* allocate(std::size_t n) {
    if (n * sizeof(T) < LARGE_BLOCK) return std::allocator<T>().allocate(n);
    void* block = allocateLarge(n * sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* p, std::size_t n) {
    if (n * sizeof(T) < LARGE_BLOCK) {
      std::allocator<T>().deallocate(p, n);
    } else {
      releaseLarge(p, n * sizeof(T));
    }
  }
  template <typename U> bool operator==(const LargeAllocator<U>&) const { return true; }
};

template <typename T> using LargeVector = std::vector<T, LargeAllocator<T>>;

using Positions = LargeVector<Position>;

using DocumentText = std::basic_string<char, std::char_traits<char>, LargeAllocator<char>>;

} // namespace brenvik
