#include "drivers/clients/opclink/da10_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::opclink {
namespace {

using Bytes = std::vector<std::uint8_t>;

void U16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void U32(Bytes& b, std::uint32_t v) {
  U16(b, static_cast<std::uint16_t>(v));
  U16(b, static_cast<std::uint16_t>(v >> 16));
}

// A data stream's group header and one item header whose value follows them.
Bytes Header(DWORD items, DWORD transaction, DWORD client, DWORD valueOffset) {
  Bytes b;
  U32(b, 0);
  U32(b, items);
  U32(b, 77);  // the group's client handle
  U32(b, transaction);
  U32(b, 0);
  U32(b, client);
  U32(b, valueOffset);
  U16(b, 0xC0);
  U16(b, 0);
  U32(b, 1);
  U32(b, 2);
  return b;
}

void VariantImage(Bytes& b, VARTYPE type) {
  U16(b, type);
  for (int i = 0; i < 14; ++i) b.push_back(0);
}

TEST(OpcLinkDa10Reader, AStringCountsCharactersAndItsTerminator) {
  Bytes b = Header(1, 0, 5, 40);
  VariantImage(b, VT_BSTR);
  U32(b, 3);
  for (char16_t c : u"abc") U16(b, c);  // three characters and the null: eight bytes
  std::optional<Da10Data> data = ReadDataStream(b);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->clientGroup, 77u);
  ASSERT_EQ(data->items.size(), 1u);
  ASSERT_TRUE(data->items[0].present);
  EXPECT_EQ(data->items[0].clientHandle, 5u);
  ASSERT_EQ(data->items[0].value.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(data->items[0].value.bstrVal), u"abc");
  EXPECT_EQ(data->items[0].quality, 0xC0);

  b.resize(b.size() - 1);  // the terminator cut short
  data = ReadDataStream(b);
  ASSERT_TRUE(data);
  EXPECT_FALSE(data->items[0].present);
}

TEST(OpcLinkDa10Reader, ValuesWhoseDataTheStreamDoesNotCarryReadBad) {
  Bytes b = Header(1, 9, 5, 40);
  VariantImage(b, VT_ARRAY | VT_BSTR);
  U32(b, 0xFFFFFFFF);  // what would be a descriptor is never read
  std::optional<Da10Data> data = ReadDataStream(b);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->transactionId, 9u);
  ASSERT_TRUE(data->items[0].present);
  EXPECT_EQ(data->items[0].value.vt, VT_EMPTY);
  EXPECT_EQ(data->items[0].quality, OPC_QUALITY_BAD);
}

TEST(OpcLinkDa10Reader, CountsAndOffsetsFromTheServerAreCheckedAgainstTheBytes) {
  // Far more items than headers, a value offset past the end, and a string longer than the
  // bytes: nothing is read beyond them.
  Bytes b = Header(0x7FFFFFFF, 0, 5, 4000);
  std::optional<Da10Data> data = ReadDataStream(b);
  ASSERT_TRUE(data);
  ASSERT_EQ(data->items.size(), 1u);
  EXPECT_FALSE(data->items[0].present);

  b = Header(1, 0, 5, 40);
  VariantImage(b, VT_BSTR);
  U32(b, 0x40000000);
  U16(b, u'a');
  data = ReadDataStream(b);
  ASSERT_TRUE(data);
  EXPECT_FALSE(data->items[0].present);

  EXPECT_FALSE(ReadDataStream(Bytes(19, 0)));
  EXPECT_FALSE(ReadWriteStream(Bytes(15, 0)));
}

TEST(OpcLinkDa10Reader, AWriteCompletionNamesItsItems) {
  Bytes b;
  U32(b, 3);  // three items, two headers there
  U32(b, 77);
  U32(b, 1234);
  U32(b, 0);
  U32(b, 5);
  U32(b, 0);
  U32(b, 6);
  U32(b, static_cast<std::uint32_t>(E_FAIL));
  std::optional<Da10Write> write = ReadWriteStream(b);
  ASSERT_TRUE(write);
  EXPECT_EQ(write->clientGroup, 77u);
  EXPECT_EQ(write->transactionId, 1234u);
  ASSERT_EQ(write->items.size(), 2u);
  EXPECT_EQ(write->items[0].clientHandle, 5u);
  EXPECT_EQ(write->items[1].error, E_FAIL);
}

}  // namespace
}  // namespace nx::opclink
