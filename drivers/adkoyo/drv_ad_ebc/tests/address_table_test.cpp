#include "drivers/adkoyo/drv_ad_ebc/address_table.h"

#include <gtest/gtest.h>

#include <map>

#include "common/values/datatype.h"

namespace nx::ebc {
namespace {

TEST(EbcAddressTable, RowsByModel) {
  const auto rows = AddressTable();
  ASSERT_EQ(rows.size(), 394u) << "with the DURApulse row of P02.01";
  std::map<int, int> byModel;
  for (const auto& row : rows) ++byModel[row.model];
  EXPECT_EQ(byModel[0], 46);
  EXPECT_EQ(byModel[1], 46);
  EXPECT_EQ(byModel[2], 43);
  const auto& first = rows.front();
  EXPECT_EQ(first.slotPrefix, u"S");
  EXPECT_EQ(first.mnemonic, u"X");
  EXPECT_EQ(first.defaultType, DATATYPE_BOOLEAN);
  const auto& last = rows.back();
  EXPECT_EQ(last.mnemonic, u"ST00");
  EXPECT_EQ(last.low, 18);
  EXPECT_EQ(last.modbusAddress, 48706u);
  EXPECT_FALSE(last.writable);
}

TEST(EbcAddressTable, MalformedLinesAreNamed) {
  struct Case {
    const char16_t* text;
    std::size_t line;
  };
  const Case cases[] = {
      {u"0 - S X - 0 255 0 Boolean 0 3 0 0x07 0xFF 0 0 0 0xFFFF 0 0 0 0", 1},        // a field short
      {u"\n0 - S X - 0 255 0 Bool 0 3 0 0x07 0xFF 0 0 0 0xFFFF 0 0 0 0 255", 2},     // no such type
      {u"0 - S X - 9 1 0 Boolean 0 3 0 0x07 0xFF 0 0 0 0xFFFF 0 0 0 0 255", 1},      // low above high
      {u"0 - S X - 0 255 0 Boolean 3 3 0 0x07 0xFF 0 0 0 0xFFFF 0 0 0 0 255", 1},    // no category 3
      {u"0 - S X - 0 255 0 Boolean 0 3 0 0x07 0xFF 0 0 0 0xFFFF 0 0 0 0 255 7", 1},  // a field too many
      {u"0 - S X - 0 70000 0 Boolean 0 3 0 0x07 0xFF 0 0 0 0xFFFF 0 0 0 0 255", 1},  // beyond 16 bits
      {u"0 - S X - 0 255 0 Boolean 0 3 0 0x07 0xFF 0 0 0 0xFFFF 0 0 0 0 255x", 1},   // not a number
      {u"0 - S ABCDEFGHIJKLMNOPQ - 0 1 0 Boolean 0 3 0 0x07 0xFF 0 0 0 0xFFFF 0 0 0 0 255", 1},
  };
  for (const auto& c : cases) {
    std::size_t line = 0;
    EXPECT_FALSE(ParseAddressTable(c.text, &line)) << std::string(c.text, c.text + 20);
    EXPECT_EQ(line, c.line);
  }
  const auto one = ParseAddressTable(u"\n4 - - P07 - 21 21 0 Float 4 0 7 0x03 0x10 0 0 0 0xFFFF 0 0 1 41814 2\n");
  ASSERT_TRUE(one);
  ASSERT_EQ(one->size(), 1u);
  EXPECT_EQ((*one)[0].scaling, 2);
  EXPECT_EQ((*one)[0].writeCode, 0x10);
  EXPECT_TRUE((*one)[0].basePrefix.empty());
}

}  // namespace
}  // namespace nx::ebc
