// The serial driver's address check as a table: default types, bytes of a word, bit and word
// numbers of the bit areas, ranges, the forms the Ethernet driver takes and this one does not,
// statistics tags, and the block each tag is read in.
#include "drivers/omron_toyopuc_toshiba/toyo_ser/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/vallib_3/driver_hooks.h"
#include "platform/text/utf.h"

namespace nx::toyopuc::serial {
namespace {

// The same text means different places by type: X0010 is bit 0x10 as a Boolean, so word 1 with
// mask 0x0001, but word 0x10 as a Word. Hence X07FF is the last Boolean (word 0x7F, mask 0x8000),
// while Words end at X007F.
TEST(ToyopucSerialAddresses, CodesTypesAndPlaces) {
  struct {
    const char16_t* address;
    int type;
    int code;
    // This and the fields below count for valid addresses alone; the rows that expect an error
    // leave them at their defaults.
    int typeAfter = DATATYPE_DEFAULT;
    std::uint16_t word = 0;
    std::uint16_t mask = 0xFFFF;
    ByteHalf half = ByteHalf::None;
  } kCases[] = {
      {u"D0100", DATATYPE_DEFAULT, kAddressValid, DATATYPE_WORD, 0x100},
      {u"D0100H", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BYTE, 0x100, 0xFFFF, ByteHalf::High},
      {u"d0100l", DATATYPE_BYTE, kAddressValid, DATATYPE_BYTE, 0x100, 0xFFFF, ByteHalf::Low},
      {u"D0100H", DATATYPE_WORD, kAddressBadDataType},
      {u"D0100", DATATYPE_BYTE, kAddressBadDataType},
      {u"D0100.1", DATATYPE_DEFAULT, kAddressSyntaxError},
      {u"D0100[2]", DATATYPE_DEFAULT, kAddressSyntaxError},
      {u"P1-D0100", DATATYPE_DEFAULT, kAddressSyntaxError},
      {u"D01000", DATATYPE_DEFAULT, kAddressSyntaxError},
      {u"Q0001", DATATYPE_DEFAULT, kAddressSyntaxError},
      {u"D", DATATYPE_DEFAULT, kAddressSyntaxError},
      {u"X0010", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BOOLEAN, 0x1, 0x0001},
      {u"X001F", DATATYPE_BOOLEAN, kAddressValid, DATATYPE_BOOLEAN, 0x1, 0x8000},
      {u"X0010", DATATYPE_WORD, kAddressValid, DATATYPE_WORD, 0x10},
      {u"X007F", DATATYPE_WORD, kAddressValid, DATATYPE_WORD, 0x7F},
      {u"X0080", DATATYPE_WORD, kAddressOutOfRange},
      {u"X07FF", DATATYPE_BOOLEAN, kAddressValid, DATATYPE_BOOLEAN, 0x7F, 0x8000},
      {u"X0800", DATATYPE_BOOLEAN, kAddressOutOfRange},
      {u"D0100", DATATYPE_BOOLEAN, kAddressBadDataType},
      {u"D0100", DATATYPE_FLOAT, kAddressBadDataType},
      {u"D2FFF", DATATYPE_DWORD, kAddressOutOfRange},
      {u"D2FFE", DATATYPE_DWORD, kAddressValid, DATATYPE_DWORD, 0x2FFE},
      {u"D2FFF", DATATYPE_WORD, kAddressValid, DATATYPE_WORD, 0x2FFF},
      {u"B1FFF", DATATYPE_BCD, kAddressValid, DATATYPE_BCD, 0x1FFF},
      {u"#D0100", DATATYPE_DEFAULT, kAddressValid, DATATYPE_WORD, 0x100},
      {u"_DeviceTimeouts", DATATYPE_DEFAULT, kAddressValid, DATATYPE_LONG},
      {u"_DeviceTimeouts", DATATYPE_WORD, kAddressBadDataType},
      {u"_NoSuchStatistic", DATATYPE_DEFAULT, kAddressSyntaxError},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.address) + " as " + std::to_string(c.type));
    // A copy, because the check takes the type by reference and replaces DATATYPE_DEFAULT with the
    // type it settles on.
    int type = c.type;
    SerialAddress parsed;
    // A wrong code ends the whole test here, since the parsed fields would mean nothing; the trace
    // names the row.
    ASSERT_EQ(CheckSerialAddress(c.address, type, parsed), c.code);
    if (c.code != kAddressValid) continue;
    EXPECT_EQ(type, c.typeAfter);
    // The type is all that is compared for a statistics tag, which has no word, mask or half in
    // the table.
    if (parsed.statistic) continue;
    EXPECT_EQ(parsed.word, c.word);
    EXPECT_EQ(parsed.mask, c.mask);
    EXPECT_EQ(parsed.half, c.half);
  }
}

// D0030 to D005F are the 48 words of one window, and D0060 begins the next. A different device or
// area changes the key as well.
TEST(ToyopucSerialAddresses, TagsOfOneDeviceAreaAndWindowShareABlock) {
  const auto parse = [](const char16_t* address) {
    int type = DATATYPE_DEFAULT;
    SerialAddress parsed;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which this lambda cannot
    // do.
    EXPECT_EQ(CheckSerialAddress(address, type, parsed), kAddressValid);
    return parsed;
  };
  const SerialAddress first = parse(u"D0030");
  const SerialAddress last = parse(u"D005F");
  const SerialAddress next = parse(u"D0060");
  EXPECT_EQ(first.blockBase, 0x30);
  EXPECT_EQ(first.BlockKey(2), last.BlockKey(2));
  EXPECT_NE(first.BlockKey(2), next.BlockKey(2)) << "48 words to a window";
  EXPECT_NE(first.BlockKey(2), first.BlockKey(3));
  EXPECT_NE(parse(u"R0030").BlockKey(2), first.BlockKey(2));
  // The device number is in the top byte, 12 for area D in the next, and the window's first word
  // in the low half: 0x020C0030.
  EXPECT_EQ(first.BlockKey(2), (2u << 8 | 12u) << 16 | 0x30u);
  // 0x2F is 47 words, so the window's last word starts at byte 94 of 96.
  EXPECT_EQ(last.Offset(), 2u * (0x5F - 0x30));
  const SerialAddress multi = parse(u"#D0001");
  // No area goes into this key, which is why #D0001 and #X0001 land in the same block.
  EXPECT_EQ(multi.BlockKey(2), 2u << 16 | kMultiPointKey);
  EXPECT_EQ(multi.BlockKey(2), parse(u"#X0001").BlockKey(2)) << "one multi-point block a device";
  // With areas sharing a block, an offset has to tell them apart: D's words begin at place 0x1000,
  // so word 1 lies at byte 0x2002.
  EXPECT_EQ(multi.Offset(), 2u * (1 + 0x1000));
}

}  // namespace
}  // namespace nx::toyopuc::serial
