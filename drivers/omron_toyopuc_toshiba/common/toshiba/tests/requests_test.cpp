// The frames built from tags and the values read into them: the golden frames of reads and
// writes of each form on the T series and the EX series, blocks and their windows, and the data
// of answers into words, elements, strings and floats.
#include "drivers/omron_toyopuc_toshiba/common/toshiba/requests.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/omron_toyopuc_toshiba/common/toshiba/tag_fields.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/text/utf.h"

namespace nx::toshiba {
namespace {

CScanTag Placed(ToshibaDriver driver, const char16_t* model, const char16_t* address, int type = DATATYPE_DEFAULT,
                int deviceNumber = 2) {
  int access = -1;
  ToshibaAddress parsed;
  const std::size_t index = *ModelIndexOf(driver, model);
  EXPECT_EQ(CheckToshibaAddress(driver, index, address, type, access, parsed), kAddressValid)
      << text::Utf16ToUtf8(address);
  CScanTag record;
  PlaceToshibaTag(record, parsed, index, deviceNumber);
  return record;
}

CScanTag Eth(const char16_t* address, int type = DATATYPE_DEFAULT) {
  return Placed(ToshibaDriver::Ethernet, u"T3", address, type);
}

// The record as the framework makes the block of its window, `size` bytes from the member.
CScanTag BlockOf(CScanTag member, int size) {
  member.flags.blockRecord = true;
  member.dataSize = size;
  return member;
}

TEST(ToshibaRequests, KeysOffsetsAndSizes) {
  struct {
    const char16_t* address;
    int type;
    DWORD key;
    int offset;
    int size;
    bool blockable = true;
  } kCases[] = {
      {u"D100", DATATYPE_WORD, (2u << 8 | 4) << 16 | 3, 8, 2},
      {u"X0012", DATATYPE_DEFAULT, (2u << 8 | 8) << 16, 2, 2},
      {u"IW5", DATATYPE_DEFAULT, (2u << 8 | 9) << 16, 10, 2},
      {u"T.33", DATATYPE_DEFAULT, (2u << 8 | 3) << 16 | 1, 6, 6},
      {u"C10", DATATYPE_DEFAULT, 2u << 24, 60, 6},
      {u"D31", DATATYPE_LONG, (2u << 8 | 4) << 16, 62, 4, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.address));
    const CScanTag record = Eth(c.address, c.type);
    EXPECT_EQ(record.blockKey1, c.key);
    EXPECT_EQ(record.offset, c.offset);
    EXPECT_EQ(record.dataSize, c.size);
    EXPECT_EQ(record.flags.blockable, c.blockable);
  }
  const CScanTag text = Eth(u"D100.20H");
  EXPECT_FALSE(text.flags.blockable);
  EXPECT_EQ(text.dataSize, 20);
  EXPECT_EQ(Placed(ToshibaDriver::Ethernet, u"T3", u"D0", DATATYPE_WORD, -1).blockKey1 >> 24, 0xFFu);
}

TEST(ToshibaRequests, GoldenReads) {
  EXPECT_EQ(ReadRequestOf(BlockOf(Eth(u"D100"), 4), kTSeries, 1), "(A01DRD0100,02&19)\r");
  EXPECT_TRUE(ReadRequestOf(BlockOf(Eth(u"T.33"), 12), kTSeries, 1).starts_with("(A01DRT0033,02&"));
  EXPECT_TRUE(ReadRequestOf(Eth(u"D100.20H"), kTSeries, 1).starts_with("(A01DRD0100,10&"));
  EXPECT_TRUE(ReadRequestOf(Eth(u"D31", DATATYPE_LONG), kTSeries, 1).starts_with("(A01DRD0031,02&"));
  EXPECT_TRUE(ReadRequestOf(BlockOf(Eth(u"I5 1"), 2), kTSeries, 1).starts_with("(A01DRXW0005,01&"));
  const CScanTag ex = BlockOf(Placed(ToshibaDriver::Serial, u"EX200", u"D100"), 2);
  EXPECT_EQ(ReadRequestOf(ex, kEx200, 5), "(5DR0100,01&67)\r");
  EXPECT_EQ(ReadPlanOf(BlockOf(Eth(u"T.33"), 12)).dataLength, 12u);
}

TEST(ToshibaRequests, GoldenWrites) {
  CScanTag bit = Eth(u"X0012");
  bit.writeValue.SetBool(TRUE);
  EXPECT_EQ(*WriteRequestOf(bit, kTSeries, 1), "(A01DWX0012,1,0001&F0)\r");
  CScanTag dword = Eth(u"D10", DATATYPE_DWORD);
  dword.writeValue.SetDWord(0x12345678);
  EXPECT_TRUE(WriteRequestOf(dword, kTSeries, 1)->starts_with("(A01DWD0010,2,5678,1234&"));
  CScanTag timer = Eth(u"T5");
  timer.writeValue.SetWord(0x102);
  EXPECT_TRUE(WriteRequestOf(timer, kTSeries, 1)->starts_with("(A01DWT0005,1,0102,00&"));
  CScanTag exTimer = Placed(ToshibaDriver::Serial, u"EX100", u"T5");
  exTimer.writeValue.SetWord(0x102);
  EXPECT_TRUE(WriteRequestOf(exTimer, kEx100, 1)->starts_with("(A01DWT005,1,0102&"));
  CScanTag text = Eth(u"D100.6H");
  text.writeValue.SetString(u"ABC");
  EXPECT_TRUE(WriteRequestOf(text, kTSeries, 1)->starts_with("(A01DWD0100,02,4241,0043&"));
  CScanTag real = Placed(ToshibaDriver::Serial, u"EX500", u"D10", DATATYPE_FLOAT);
  real.writeValue.SetFloat(1.0F);
  EXPECT_TRUE(WriteRequestOf(real, kEx500, 3)->starts_with("(3DW0010,2,3F80,0000&"));
  CScanTag dbit = Placed(ToshibaDriver::Ethernet, u"S3", u"D[100].B[5]");
  dbit.writeValue.SetBool(TRUE);
  EXPECT_TRUE(WriteReadsFirst(dbit));
  EXPECT_TRUE(ReadFirstRequestOf(dbit, kTSeries, 1).starts_with("(A01DRD0100,01&"));
  EXPECT_TRUE(WriteRequestOf(dbit, kTSeries, 1, 0x8001)->starts_with("(A01DWD0100,1,8021&"));
  dbit.writeValue.SetBool(FALSE);
  EXPECT_TRUE(WriteRequestOf(dbit, kTSeries, 1, 0xFFFF)->starts_with("(A01DWD0100,1,FFDF&"));
  EXPECT_FALSE(WriteRequestOf(Eth(u"C.5"), kTSeries, 1));
  EXPECT_FALSE(WriteReadsFirst(bit));
}

TEST(ToshibaRequests, AnswersIntoValues) {
  CScanTag real = Eth(u"D31", DATATYPE_FLOAT);
  ASSERT_TRUE(StoreRead(real, kTSeries, "00007F80"));
  EXPECT_EQ(real.value.GetFloat(), 0.0F);
  ASSERT_TRUE(StoreRead(real, kTSeries, "00003F80"));
  EXPECT_EQ(real.value.GetFloat(), 1.0F);
  CScanTag exLong = Placed(ToshibaDriver::Serial, u"EX100", u"D31", DATATYPE_LONG);
  ASSERT_TRUE(StoreRead(exLong, kEx100, "12345678"));
  EXPECT_EQ(static_cast<DWORD>(exLong.value.GetLong()), 0x12345678u);
  CScanTag low = Eth(u"D100.6L");
  ASSERT_TRUE(StoreRead(low, kTSeries, "414243000000"));
  EXPECT_EQ(low.value.GetDouble(), 0.0);  // text, not a number
  CString shown;
  CVariantValue::ValueToText(low.value, shown);
  EXPECT_EQ(text::Utf16ToUtf8(static_cast<const WCHAR*>(shown)), "ABC");
  CScanTag high = Eth(u"D100.6H");
  ASSERT_TRUE(StoreRead(high, kTSeries, "424100430000"));
  CVariantValue::ValueToText(high.value, shown);
  EXPECT_EQ(text::Utf16ToUtf8(static_cast<const WCHAR*>(shown)), "ABC");
  EXPECT_FALSE(StoreRead(high, kTSeries, "4241"));
  EXPECT_FALSE(StoreRead(real, kTSeries, "0000ZZZZ"));
}

}  // namespace
}  // namespace nx::toshiba
