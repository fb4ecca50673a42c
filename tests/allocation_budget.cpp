/*
 * Replaces the global new and delete with versions over malloc and free that keep a running total
 * of held bytes and refuse requests past a limit. Allocate adds to the total and Free subtracts
 * from it; LimitAllocations sets the limit relative to it.
 */
#include "allocation_budget.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

// What the replaced operators count is the whole program's: they have no record to hold it.
std::atomic<std::size_t> HeldBytes{0};
std::atomic<std::size_t> MostBytes{std::numeric_limits<std::size_t>::max()};

void* Allocate(std::size_t size) {
  // Subtracting avoids a sum that could wrap, and min stops the room left at 0 when more is held
  // than the limit. With limit 1000 and 900 held, 100 passes and 101 throws.
  if (size > MostBytes.load() - std::min(MostBytes.load(), HeldBytes.load()))
    throw std::bad_alloc();
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (!memory) throw std::bad_alloc();
  // Counts the block's usable size, not the size asked for, because Free can read the same figure
  // back from the pointer alone.
  HeldBytes += malloc_usable_size(memory);
  return memory;
}

void Free(void* memory) noexcept {
  if (!memory) return;
  HeldBytes -= malloc_usable_size(memory);
  std::free(memory);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t& /*nothrow*/) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
  return operator new(size, nothrow);
}
void operator delete(void* memory) noexcept { Free(memory); }
void operator delete[](void* memory) noexcept { Free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { Free(memory); }
void operator delete[](void* memory, std::size_t /*size*/) noexcept { Free(memory); }
void operator delete(void* memory, const std::nothrow_t& /*nothrow*/) noexcept { Free(memory); }
void operator delete[](void* memory, const std::nothrow_t& /*nothrow*/) noexcept { Free(memory); }

namespace pagedit {

void LimitAllocations(std::size_t more_bytes) { MostBytes = HeldBytes.load() + more_bytes; }

void LiftAllocationLimit() { MostBytes = std::numeric_limits<std::size_t>::max(); }

}  // namespace pagedit
