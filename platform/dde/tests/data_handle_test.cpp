/*
 * Checks the life of DDE data handles within a single instance: creation from a source and offset,
 * reading by copy or by direct access, and release. An access must be paired with an unaccess, and
 * a free during an access takes full effect at the unaccess. Handles that have been freed, or
 * whose instance has ended, must be refused rather than read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dde_peers.h"
#include "platform/dde/ddeml.h"

namespace {

using nx::dde::testing::BytesOf;
using nx::dde::testing::Client;

const BYTE kBytes[] = {'a', 'b', 'c', 'd', 'e', 'f'};

TEST(DataHandleTest, CreateCopiesFromTheOffsetAndAccessGivesTheSize) {
  Client a;
  // The offset applies to the source: skipping 2 bytes and copying 4 gives a block of 4 bytes,
  // "cdef".
  HDDEDATA data = DdeCreateDataHandle(a.Id(), kBytes, 4, 2, nullptr, CF_TEXT, 0);
  ASSERT_NE(data, nullptr);
  DWORD size = 0;
  const BYTE* bytes = DdeAccessData(data, &size);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(std::memcmp(bytes, "cdef", 4), 0);
  EXPECT_TRUE(DdeUnaccessData(data));
  EXPECT_FALSE(DdeUnaccessData(data));  // not accessed any more
  EXPECT_TRUE(DdeFreeDataHandle(data));
  EXPECT_EQ(DdeAccessData(data, &size), nullptr);
  EXPECT_FALSE(DdeFreeDataHandle(data));
}

TEST(DataHandleTest, GetDataCopiesWhatFitsFromTheOffset) {
  Client a;
  HDDEDATA data = DdeCreateDataHandle(a.Id(), kBytes, sizeof(kBytes), 0, nullptr, CF_TEXT, 0);
  struct Case {
    DWORD capacity;
    DWORD offset;
    DWORD copied;
    std::string bytes;
  };
  // The copy is the smaller of the capacity and what lies beyond the offset: at offset 4, 6 - 4 =
  // 2 bytes, even with room for 10. An offset at or past the end copies nothing.
  const Case cases[] = {{6, 0, 6, "abcdef"}, {3, 0, 3, "abc"}, {10, 4, 2, "ef"}, {10, 6, 0, ""}, {10, 7, 0, ""}};
  for (const Case& c : cases) {
    char buffer[10] = {};
    EXPECT_EQ(DdeGetData(data, reinterpret_cast<BYTE*>(buffer), c.capacity, c.offset), c.copied) << c.offset;
    EXPECT_EQ(std::string(buffer, c.copied), c.bytes);
  }
  // A null buffer asks for the block's size; BytesOf depends on this.
  EXPECT_EQ(DdeGetData(data, nullptr, 0, 0), 6u);
  EXPECT_EQ(DdeGetData(nullptr, nullptr, 0, 0), 0u);
}

TEST(DataHandleTest, WithoutSourceTheBlockIsZeroed) {
  Client a;
  HDDEDATA data = DdeCreateDataHandle(a.Id(), nullptr, 3, 0, nullptr, CF_TEXT, 0);
  EXPECT_EQ(BytesOf(data), std::string(3, '\0'));
  HDDEDATA empty = DdeCreateDataHandle(a.Id(), nullptr, 0, 0, nullptr, CF_TEXT, 0);
  // Starts at 1 so that the 0 below must have been written by the call. An empty block still has a
  // non-null address.
  DWORD size = 1;
  EXPECT_NE(DdeAccessData(empty, &size), nullptr);
  EXPECT_EQ(size, 0u);
}

TEST(DataHandleTest, FreedWhileAccessedStaysReadableUntilUnaccessed) {
  Client a;
  HDDEDATA data = DdeCreateDataHandle(a.Id(), kBytes, 3, 0, nullptr, CF_TEXT, 0);
  const BYTE* bytes = DdeAccessData(data, nullptr);
  ASSERT_TRUE(DdeFreeDataHandle(data));
  // The pointer stays good because the access is still open.
  EXPECT_EQ(bytes[2], 'c');
  EXPECT_EQ(DdeGetData(data, nullptr, 0, 0), 0u);  // gone for everything else
  EXPECT_TRUE(DdeUnaccessData(data));
  EXPECT_FALSE(DdeUnaccessData(data));
}

TEST(DataHandleTest, HandlesGoWithTheirInstance) {
  HDDEDATA data;
  {
    Client a;
    // HDATA_APPOWNED keeps a handle alive across transactions, but not beyond its instance.
    data = DdeCreateDataHandle(a.Id(), kBytes, 3, 0, nullptr, CF_TEXT, HDATA_APPOWNED);
    ASSERT_NE(data, nullptr);
  }
  EXPECT_EQ(DdeGetData(data, nullptr, 0, 0), 0u);
}

TEST(DataHandleTest, RefusesOversizedBlocksAndUnknownFlags) {
  Client a;
  // A size near the 32-bit limit must fail as lack of memory, not wrap round to a small block.
  EXPECT_EQ(DdeCreateDataHandle(a.Id(), nullptr, 0xFFFFFFF0u, 0, nullptr, CF_TEXT, 0), nullptr);
  EXPECT_EQ(DdeGetLastError(a.Id()), DMLERR_MEMORY_ERROR);
  EXPECT_EQ(DdeCreateDataHandle(a.Id(), kBytes, 1, 0, nullptr, CF_TEXT, 0x10), nullptr);
  EXPECT_EQ(DdeGetLastError(a.Id()), DMLERR_INVALIDPARAMETER);
  EXPECT_EQ(DdeCreateDataHandle(0, kBytes, 1, 0, nullptr, CF_TEXT, 0), nullptr);
}

}  // namespace
