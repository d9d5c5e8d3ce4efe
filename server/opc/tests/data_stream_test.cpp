// The OPC DA 1.0 data stream of a data change: sizes and value offsets with and without time
// stamps, byte images of the headers and values, and arrays the stream does not carry.
#include "server/opc/groups/data_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/com/bstr.h"
#include "platform/com/safearray.h"

namespace nx::opc {
namespace {

// Takes ownership of the memory block: the bytes are copied while it is locked, then it is freed,
// so a handle can be passed here only once. The vector is as long as GlobalSize reports, which is
// what the exact size checks rest on.
std::vector<std::uint8_t> Bytes(HGLOBAL memory) {
  const auto* at = static_cast<const std::uint8_t*>(GlobalLock(memory));
  std::vector<std::uint8_t> bytes(at, at + GlobalSize(memory));
  GlobalUnlock(memory);
  GlobalFree(memory);
  return bytes;
}

// Reads little-endian. The top byte is widened to unsigned before the shift, because a byte of
// 0x80 or more shifted by 24 would not fit an int. The caller must keep at + 3 inside the vector.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

VARIANT ArrayOf(VARTYPE element, std::vector<SAFEARRAYBOUND> bounds) {
  VARIANT v{};
  v.vt = VT_ARRAY | element;
  v.parray = SafeArrayCreate(element, static_cast<UINT>(bounds.size()), bounds.data());
  return v;
}

class DataStreamTest : public ::testing::Test {
 protected:
  // Client handles run from 7 to 10 so that a test can expect 7 + i for entry i. Each entry is
  // filled before the next Add, so no reference is used after the change set has grown.
  DataStreamTest() {
    ChangeEntry& number = changes.Add();
    number.clientHandle = 7;
    number.quality = 0xC0;
    number.value.vt = VT_I4;
    number.value.lVal = 123;
    number.updateTime = FILETIME{0x11223344, 0x55667788};
    ChangeEntry& text = changes.Add();
    text.clientHandle = 8;
    text.quality = 0x40;
    text.value.vt = VT_BSTR;
    text.value.bstrVal = SysAllocString(u"ab");
    ChangeEntry& cube = changes.Add();
    cube.clientHandle = 9;
    cube.value = ArrayOf(VT_I2, {{2, 0}, {1, 0}, {1, 0}});
    ChangeEntry& bytes = changes.Add();
    bytes.clientHandle = 10;
    bytes.value = ArrayOf(VT_UI1, {{3, 0}});
    std::memcpy(bytes.value.parray->pvData, "\x01\x02\x03", 3);
  }
  ChangeSet changes;
};

TEST_F(DataStreamTest, OffsetsWithoutTimeStamps) {
  const auto b = Bytes(BuildDataStream(changes, 0x55, 0x66, false));
  ASSERT_EQ(b.size(), 169u);  // 20 + 4 x 12 + 16 + (16 + 4 + 4 + 2) + 16 + (16 + 24 + 3)
  EXPECT_EQ(U32(b, 0), 169u);
  EXPECT_EQ(U32(b, 4), 4u);
  EXPECT_EQ(U32(b, 8), 0x55u);
  EXPECT_EQ(U32(b, 12), 0x66u);
  EXPECT_EQ(U32(b, 16), 0u);
  // The values start after the 20-byte group header and four 12-byte item headers: 20 + 48 = 68.
  // The number takes 16 bytes (84), the string 26 (110) and the cube 16 (126).
  const std::uint32_t offsets[] = {68, 84, 110, 126};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(U32(b, 20 + i * 12), 7 + i);
    EXPECT_EQ(U32(b, 24 + i * 12), offsets[i]) << i;
  }
  EXPECT_EQ(U32(b, 28), 0xC0u);  // quality and reserved word
  const std::vector<std::uint8_t> number(b.begin() + 68, b.begin() + 84);
  EXPECT_EQ(number, (std::vector<std::uint8_t>{3, 0, 0, 0, 0, 0, 0, 0, 123, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(U32(b, 84 + 16), 4u);  // the string's byte length, then "ab" and the terminator
  EXPECT_EQ((std::vector<std::uint8_t>(b.begin() + 104, b.begin() + 110)),
            (std::vector<std::uint8_t>{'a', 0, 'b', 0, 0, 0}));
  EXPECT_EQ(b[110], 2);                      // VT_I2 ...
  EXPECT_EQ(b[111], 0x20);                   // ... | VT_ARRAY, three dimensions: the bare VARIANT
  // The mask keeps the 16-bit dimension count that opens a SAFEARRAY and drops the feature flags
  // after it.
  EXPECT_EQ(U32(b, 126 + 16) & 0xFFFF, 1u);  // one dimension
  EXPECT_EQ((std::vector<std::uint8_t>(b.end() - 3, b.end())), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(DataStreamTest, OffsetsWithTimeStamps) {
  const auto b = Bytes(BuildDataStream(changes, 0x55, 0, true));
  ASSERT_EQ(b.size(), 201u);
  // A time stamp adds 8 bytes to each item header, so with four items every offset lies 32 bytes
  // later than without: 68 becomes 100, and the total of 169 becomes 201.
  const std::uint32_t offsets[] = {100, 116, 142, 158};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(U32(b, 24 + i * 20), offsets[i]) << i;
  EXPECT_EQ(U32(b, 32), 0x11223344u);
  EXPECT_EQ(U32(b, 36), 0x55667788u);
}

TEST(DataStreamEmptyTest, HeaderOnly) {
  ChangeSet none;
  const auto b = Bytes(BuildDataStream(none, 1, 2, true));
  EXPECT_EQ(b.size(), 20u);
  EXPECT_EQ(U32(b, 0), 20u);
}

}  // namespace
}  // namespace nx::opc
