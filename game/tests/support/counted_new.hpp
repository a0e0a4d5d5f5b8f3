// Counts every `operator new` of the program that includes this, in exactly one of its files. A count is not a
// timing: what a piece of work allocates depends on the code alone.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace game::test {

inline std::atomic<std::uint64_t> allocation_count{0};

inline std::uint64_t allocations() { return allocation_count.load(std::memory_order_relaxed); }

inline void* counted_allocation(std::size_t size) {
  allocation_count.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

}  // namespace game::test

// All forms of `new` and `delete` but the aligned ones, which stay the library's own. A sanitizer replaces every form,
// so none may be left to it that could meet its partner here.
// NOLINTBEGIN(misc-definitions-in-headers, cppcoreguidelines-no-malloc)
void* operator new(std::size_t size) { return game::test::counted_allocation(size); }
void* operator new[](std::size_t size) { return game::test::counted_allocation(size); }
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  game::test::allocation_count.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t& /*tag*/) noexcept { std::free(memory); }
// NOLINTEND(misc-definitions-in-headers, cppcoreguidelines-no-malloc)
