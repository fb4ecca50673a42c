// The test program's own operator new and delete, which count the bytes they hold: a budget then
// makes an allocation that would go past it throw std::bad_alloc, as one does in a process at
// its address-space limit. Only C++ allocations count; memory given back makes room again.
#pragma once

#include <cstddef>

namespace pagedit {

// From now on at most this many bytes more than are held now.
void LimitAllocations(std::size_t more_bytes);
void LiftAllocationLimit();

}  // namespace pagedit
