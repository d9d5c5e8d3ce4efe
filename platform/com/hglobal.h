// Global memory: movable blocks named by handles, as the OPC DA 1.0 data streams and DDE
// exchange them. A handle is a number from a table (never the block's address, also for
// GMEM_FIXED blocks), so a stale or foreign handle finds nothing; the address comes only from
// GlobalLock. The bytes come from a tracked heap, so tests can see leaks and fail allocations.
#pragma once

#include "platform/com/tracked_heap.h"
#include "platform/win/types.h"

using HGLOBAL = HANDLE;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_MODIFY = 0x0080;
inline constexpr UINT GMEM_DDESHARE = 0x2000;
inline constexpr UINT GMEM_SHARE = 0x2000;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A new unlocked block of `bytes` bytes (zeroed with GMEM_ZEROINIT); null with
// ERROR_NOT_ENOUGH_MEMORY when memory runs out.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Resizes an unlocked block, keeping its handle and its first bytes; new bytes are zeroed with
// GMEM_ZEROINIT. GMEM_MODIFY changes nothing and returns the handle. Null, the block as it was,
// when the handle is unknown (ERROR_INVALID_HANDLE), the block is locked (its address is in
// use: ERROR_ACCESS_DENIED) or memory runs out (ERROR_NOT_ENOUGH_MEMORY).
HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags);
// The block's address; each lock needs its unlock. Null for an unknown handle.
LPVOID GlobalLock(HGLOBAL memory);
// TRUE while the block stays locked; FALSE when this was the last lock (GetLastError() is
// then 0) or the block was not locked (ERROR_NOT_LOCKED).
BOOL GlobalUnlock(HGLOBAL memory);
// The block's size in bytes; 0 for an unknown handle.
SIZE_T GlobalSize(HGLOBAL memory);
// Frees the block (locked or not): null on success, the handle itself when it is unknown.
HGLOBAL GlobalFree(HGLOBAL memory);

namespace nx::com {

// The heap that holds the bytes of global memory blocks.
TrackedHeap& GlobalMemory();

}  // namespace nx::com
