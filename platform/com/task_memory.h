// Task memory: the allocator through which COM-style calls hand memory to their callers
// (strings from StringFromCLSID, arrays filled by servers), freed by the receiver.
#pragma once

#include "platform/win/types.h"

// A zero-byte request still returns a unique block.
LPVOID CoTaskMemAlloc(SIZE_T size);
// Null `block` allocates; a zero size frees the block and returns null.
LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size);
// Null is ignored.
void CoTaskMemFree(LPVOID block);
