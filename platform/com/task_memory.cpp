#include "platform/com/task_memory.h"

namespace nx::com {

TrackedHeap& TaskMemory() {
  // Never destroyed: objects freed by static destructors at exit still find it.
  static TrackedHeap& heap = *new TrackedHeap;
  return heap;
}

}  // namespace nx::com

LPVOID CoTaskMemAlloc(SIZE_T size) { return nx::com::TaskMemory().Allocate(size); }

LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size) {
  if (block != nullptr && size == 0) {
    nx::com::TaskMemory().Free(block);
    return nullptr;
  }
  return nx::com::TaskMemory().Reallocate(block, size);
}

void CoTaskMemFree(LPVOID block) { nx::com::TaskMemory().Free(block); }
