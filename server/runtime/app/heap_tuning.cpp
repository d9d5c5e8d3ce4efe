#include "server/runtime/app/heap_tuning.h"

#include <malloc.h>

namespace nx::app {

// An upper size of 0 for the allocator's "fast" bins turns them off.
void MergeSmallBlocksWhenFreed() { ::mallopt(M_MXFAST, 0); }

}  // namespace nx::app
