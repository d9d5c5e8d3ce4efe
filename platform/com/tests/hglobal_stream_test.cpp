/*
 * Checks the global memory functions, the IStream built on such a block, and the release of a
 * storage medium. Blocks are known by handle, and BlocksInUse taken before and after shows whether
 * each one was freed. ReadAll reads from the stream's current position and moves it, so the result
 * of each read depends on the Seek or read before it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/com/com_ptr.h"
#include "platform/com/data_object.h"
#include "platform/com/hglobal.h"
#include "platform/com/stream.h"
#include "platform/win/last_error.h"

namespace {

using nx::com::ComPtr;
using nx::com::GlobalMemory;

LARGE_INTEGER Offset(LONGLONG value) {
  LARGE_INTEGER offset;
  offset.QuadPart = value;
  return offset;
}

std::string ReadAll(IStream* stream) {
  // Reads at most 64 bytes, which is more than any text used here; the string is then cut to the
  // count Read reports.
  std::string text(64, '\0');
  ULONG read = 0;
  EXPECT_EQ(stream->Read(text.data(), static_cast<ULONG>(text.size()), &read), S_OK);
  text.resize(read);
  return text;
}

TEST(GlobalMemory, HandlesAreNumbersThatGoStaleWhenFreed) {
  // Other blocks may exist already, so the test compares with this count rather than with zero.
  const std::size_t blocks = GlobalMemory().BlocksInUse();
  HGLOBAL memory = GlobalAlloc(GHND, 16);
  ASSERT_NE(memory, nullptr);
  auto* bytes = static_cast<BYTE*>(GlobalLock(memory));
  ASSERT_NE(bytes, nullptr);
  EXPECT_NE(static_cast<void*>(bytes), memory);  // a handle is never the address
  EXPECT_EQ(bytes[15], 0);                       // zero-initialised
  EXPECT_EQ(GlobalSize(memory), 16u);
  EXPECT_EQ(GlobalMemory().BlocksInUse(), blocks + 1);

  // Resizing could move the block and leave the pointer from GlobalLock dangling, so it is refused
  // while the lock is held.
  EXPECT_EQ(GlobalReAlloc(memory, 32, GMEM_MOVEABLE), nullptr);  // locked
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // GlobalUnlock returns FALSE both when the lock count drops to zero and when it fails. The last
  // error tells them apart: ERROR_SUCCESS for this call, ERROR_NOT_LOCKED for the second one.
  EXPECT_EQ(GlobalUnlock(memory), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(GlobalUnlock(memory), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);

  EXPECT_EQ(GlobalReAlloc(memory, 32, GMEM_MOVEABLE | GMEM_ZEROINIT), memory);
  EXPECT_EQ(GlobalSize(memory), 32u);
  // Locked again because the old pointer may not survive the resize; the handle does.
  bytes = static_cast<BYTE*>(GlobalLock(memory));
  EXPECT_EQ(bytes[31], 0);
  GlobalUnlock(memory);

  // Null means success here; a failed GlobalFree returns the handle it was given.
  EXPECT_EQ(GlobalFree(memory), nullptr);
  EXPECT_EQ(GlobalMemory().BlocksInUse(), blocks);
  EXPECT_EQ(GlobalLock(memory), nullptr);
  EXPECT_EQ(GlobalSize(memory), 0u);
  EXPECT_EQ(GlobalFree(memory), memory);  // a second free finds nothing
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(GlobalMemory, AllocationFailureLeavesNothing) {
  const std::size_t blocks = GlobalMemory().BlocksInUse();
  nx::com::ScopedAllocationFailure failure(GlobalMemory(), 1);
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 8), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(GlobalMemory().BlocksInUse(), blocks);
}

TEST(HGlobalStream, WritesGrowTheBlockAndReadsStopAtTheEnd) {
  ComPtr<IStream> stream;
  // With a null handle the stream allocates its own block, and TRUE makes it free that block with
  // the last stream.
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.Receive()), S_OK);
  ULONG written = 0;
  ASSERT_EQ(stream->Write("hello world", 11, &written), S_OK);
  EXPECT_EQ(written, 11u);

  HGLOBAL memory = nullptr;
  ASSERT_EQ(GetHGlobalFromStream(stream.Get(), &memory), S_OK);
  // The block is exactly as long as the bytes written, not rounded up.
  EXPECT_EQ(GlobalSize(memory), 11u);

  ULARGE_INTEGER position{};
  ASSERT_EQ(stream->Seek(Offset(6), STREAM_SEEK_SET, &position), S_OK);
  EXPECT_EQ(position.QuadPart, 6u);
  EXPECT_EQ(ReadAll(stream.Get()), "world");
  EXPECT_EQ(ReadAll(stream.Get()), "");  // past the end: nothing, no error

  EXPECT_EQ(stream->Seek(Offset(-1), STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);
  // Five back from the end at 11 is position 6, the start of "world". The clone below takes over
  // this position.
  ASSERT_EQ(stream->Seek(Offset(-5), STREAM_SEEK_END, nullptr), S_OK);
  ComPtr<IStream> clone;
  ASSERT_EQ(stream->Clone(clone.Receive()), S_OK);
  EXPECT_EQ(ReadAll(clone.Get()), "world");  // clones share the bytes, with their own position

  STATSTG stat{};
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.type, STGTY_STREAM);
  EXPECT_EQ(stat.cbSize.QuadPart, 11u);
}

TEST(HGlobalStream, LeavesTheCallersBlockOrFreesItWithTheLastStream) {
  const std::size_t blocks = GlobalMemory().BlocksInUse();
  HGLOBAL memory = GlobalAlloc(GMEM_FIXED, 4);
  // Even a GMEM_FIXED block has to be locked to get its address, as the handle is not a pointer.
  std::memcpy(GlobalLock(memory), "abcd", 4);
  GlobalUnlock(memory);
  {
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(memory, FALSE, stream.Receive()), S_OK);
    EXPECT_EQ(ReadAll(stream.Get()), "abcd");  // the stream is as long as the block
  }
  EXPECT_EQ(GlobalSize(memory), 4u);  // still the caller's
  {
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(memory, TRUE, stream.Receive()), S_OK);
    ComPtr<IStream> clone;
    ASSERT_EQ(stream->Clone(clone.Receive()), S_OK);
    stream.Reset();
    EXPECT_EQ(GlobalSize(memory), 4u);  // the clone still uses it
  }
  // A size of 0 shows the handle has gone stale: the block was freed together with the clone.
  EXPECT_EQ(GlobalSize(memory), 0u);
  EXPECT_EQ(GlobalMemory().BlocksInUse(), blocks);

  ComPtr<IStream> stream;
  EXPECT_EQ(CreateStreamOnHGlobal(memory, FALSE, stream.Receive()), E_INVALIDARG);  // stale handle
}

TEST(StorageMedium, ReleaseFreesTheBlockOrAsksTheReleaseObject) {
  const std::size_t blocks = GlobalMemory().BlocksInUse();
  STGMEDIUM medium{};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = GlobalAlloc(GMEM_FIXED, 8);
  ReleaseStgMedium(&medium);
  EXPECT_EQ(medium.tymed, TYMED_NULL);
  EXPECT_EQ(GlobalMemory().BlocksInUse(), blocks);

  ComPtr<IStream> owner;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, owner.Receive()), S_OK);
  owner->AddRef();  // the reference the medium hands over
  HGLOBAL kept = GlobalAlloc(GMEM_FIXED, 8);
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = kept;
  medium.pUnkForRelease = owner.Get();
  ReleaseStgMedium(&medium);
  EXPECT_EQ(GlobalSize(kept), 8u);  // the release object decides, not the medium
  // A result of 2 means the count was 1 before, so ReleaseStgMedium gave back exactly the
  // reference added for it.
  EXPECT_EQ(owner->AddRef(), 2u);
  owner->Release();
  // The medium left the block alone, so it has to be freed here.
  GlobalFree(kept);
}

}  // namespace
