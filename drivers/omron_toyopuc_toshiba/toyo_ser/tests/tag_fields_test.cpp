// Where a parsed tag goes in its scan record: its block key and offset, the bytes it reads (a
// Boolean and a byte read their whole word), its mask, the block read of a tag outside any
// block, and the write command of each type.
#include "drivers/omron_toyopuc_toshiba/toyo_ser/tag_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/omron_toyopuc_toshiba/toyo_ser/requests.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/text/utf.h"

namespace nx::toyopuc::serial {
namespace {

CScanTag Placed(const char16_t* address, int type = DATATYPE_DEFAULT, int deviceNumber = 2) {
  SerialAddress parsed;
  EXPECT_EQ(CheckSerialAddress(address, type, parsed), kAddressValid) << text::Utf16ToUtf8(address);
  CScanTag record;
  PlaceSerialTag(record, parsed, deviceNumber);
  return record;
}

TEST(ToyopucSerialTagFields, KeysOffsetsSizesAndMasks) {
  struct {
    const char16_t* address;
    int type;
    DWORD key;
    int offset;
    int size;
    DWORD mask;
    bool blockable = true;
  } kCases[] = {
      {u"D0100", DATATYPE_DEFAULT, (2u << 8 | 12) << 16 | 0xF0, 2 * 0x10, 2, 0xFFFF},
      {u"D0100H", DATATYPE_DEFAULT, (2u << 8 | 12) << 16 | 0xF0, 2 * 0x10, 2, 0xFFFF},
      {u"X0013", DATATYPE_DEFAULT, (2u << 8 | 6) << 16, 2, 2, 0x0008},
      {u"D0102", DATATYPE_DWORD, (2u << 8 | 12) << 16 | 0xF0, 2 * 0x12, 4, 0xFFFF},
      // The second word lies in the next window: the tag is read by itself.
      {u"D011F", DATATYPE_LONG, (2u << 8 | 12) << 16 | 0xF0, 2 * 0x2F, 4, 0xFFFF, false},
      {u"#D0100", DATATYPE_DEFAULT, 2u << 16 | kMultiPointKey, 2 * (0x100 + 0x1000), 2, 0xFFFF},
      {u"#X0013", DATATYPE_DEFAULT, 2u << 16 | kMultiPointKey, 2 * (1 + 0x100), 2, 0x0008},
      {u"_DeviceTimeouts", DATATYPE_DEFAULT, 0, 0, 4, 0xFFFF, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.address));
    const CScanTag record = Placed(c.address, c.type);
    EXPECT_EQ(record.blockKey1, c.key);
    EXPECT_EQ(record.offset, c.offset);
    EXPECT_EQ(record.dataSize, c.size);
    EXPECT_EQ(record.bitMask, c.mask);
    EXPECT_EQ(record.flags.blockable, c.blockable);
  }
  EXPECT_EQ(FieldsOf(Placed(u"_DeviceTimeouts")).statistic, static_cast<std::uint16_t>(Statistic::DeviceTimeouts));
}

TEST(ToyopucSerialTagFields, BlockReadOfATagByItselfAndWriteCommands) {
  const BlockReadExtent own = BlockReadOf(Placed(u"D011F", DATATYPE_LONG));
  EXPECT_EQ(own.area, 'D');
  EXPECT_EQ(own.first, 0x11F);
  EXPECT_EQ(own.words, 2);

  struct {
    const char16_t* address;
    int type;
    void (*set)(CVariantValue& value);
    const char* command;
    std::size_t dataLength;
  } kWrites[] = {
      {u"X0013", DATATYPE_DEFAULT, [](CVariantValue& v) { v.SetBool(true); }, "SRRX00131", 8},
      {u"M0000", DATATYPE_DEFAULT, [](CVariantValue& v) { v.SetBool(false); }, "SRRM00000", 8},
      {u"D0100H", DATATYPE_DEFAULT, [](CVariantValue& v) { v.SetByte(0xAB); }, "SRBD0100H00AB", 11},
      {u"D0100", DATATYPE_WORD, [](CVariantValue& v) { v.SetWord(0x1234); }, "WDRD010001001234", 12},
      {u"D0100", DATATYPE_BCD, [](CVariantValue& v) { v.SetWord(1234); }, "WDRD010001001234", 12},
      {u"D0100", DATATYPE_DWORD, [](CVariantValue& v) { v.SetDWord(0x12345678); }, "WDRD0100010156781234", 12},
      {u"R0010", DATATYPE_LBCD, [](CVariantValue& v) { v.SetDWord(12345678); }, "WDRR0010001156781234", 12},
  };
  for (const auto& w : kWrites) {
    SCOPED_TRACE(w.command);
    CScanTag record = Placed(w.address, w.type);
    w.set(record.writeValue);
    const auto write = WriteCommandOf(record);
    ASSERT_TRUE(write);
    EXPECT_EQ(write->command, w.command);
    EXPECT_EQ(write->dataLength, w.dataLength);
  }
}

}  // namespace
}  // namespace nx::toyopuc::serial
