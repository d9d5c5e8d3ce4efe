// Task memory: the allocator through which COM-style calls hand memory to their callers
// (strings from StringFromCLSID, arrays filled by servers), freed by the receiver.
// It counts its blocks, so tests can see leaks, and can fail an allocation on request.
#pragma once

#include "platform/com/tracked_heap.h"
#include "platform/win/types.h"

// A zero-byte request still returns a unique block.
LPVOID CoTaskMemAlloc(SIZE_T size);
// Null `block` allocates; a zero size frees the block and returns null.
LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size);
// Null is ignored.
void CoTaskMemFree(LPVOID block);

namespace nx::com {

// The heap behind the three calls above.
TrackedHeap& TaskMemory();

}  // namespace nx::com
