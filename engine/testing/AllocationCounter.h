#pragma once

// Counts the heap allocations of each thread. It replaces the program's global operator new and
// delete, so include it in exactly one source file of a program: a test or a benchmark that
// checks what a step allocates. Every form goes through malloc and free, so the sanitizers see
// each allocation paired with its release.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace engine::testing {

namespace detail {
inline thread_local long allocations = 0;

inline void* Allocate(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

inline void* AllocateAligned(std::size_t size, std::align_val_t align) {
  ++allocations;
  const auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
}  // namespace detail

// The heap allocations the calling thread has made so far; a difference of two readings is what
// the code between them allocated.
inline long ThreadAllocations() {
  return detail::allocations;
}

}  // namespace engine::testing

// GCC sees these replacements inlined next to their callers and takes free() for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  return engine::testing::detail::Allocate(size);
}
void* operator new[](std::size_t size) {
  return engine::testing::detail::Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return engine::testing::detail::Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return engine::testing::detail::Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) {
  return engine::testing::detail::AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return engine::testing::detail::AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop
