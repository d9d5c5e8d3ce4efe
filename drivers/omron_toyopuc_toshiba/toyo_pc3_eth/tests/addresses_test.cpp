// The address check as a table: the codes of each rule, the type an address takes, where it
// lies (byte address, program number, bank, extension range, bit) and the keys of its block.
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/vallib_3/driver_hooks.h"
#include "platform/text/utf.h"

namespace nx::toyopuc::eth {
namespace {

constexpr Model kPc2 = Model::Pc2;
constexpr Model kPc3 = Model::Pc3;
constexpr Model kPc10g = Model::Pc10g;

// The members from typeOut on are compared only when code is kAddressValid, so a row for a refused
// address stops at its code.
struct Case {
  Model model;
  const char16_t* address;
  int typeIn;
  int code;
  int typeOut = DATATYPE_DEFAULT;
  std::uint16_t byteAddress = 0;
  std::uint8_t program = 0;
  std::uint16_t mask = 0;
};

// Goes into each failure message, since all rows run in one test and the line number alone would
// not tell which one failed.
std::string Name(const Case& c) {
  return text::Utf16ToUtf8(c.address) + " on model " + std::to_string(static_cast<int>(c.model)) + " as type " +
         std::to_string(c.typeIn);
}

// The numbers in an address are hexadecimal. D starts at byte 0x2000 and counts words, so D0100
// lies at 0x2000 + 2 * 0x100 = 0x2200. X starts at 0x0200: as a Boolean X0010 is bit 0x10, byte
// 0x0200 + 0x10 / 8 = 0x0202 with mask 0x01, but as a word it is word 0x10, at 0x0220. The same
// text therefore gives another place for another type.
TEST(ToyopucAddresses, CodesTypesAndPlacesOfTheRules) {
  // H and L pick a byte of a word: X07FH is 0x0200 + 2 * 0x7F + 1 = 0x02FF, and L is one lower. A
  // four-byte type needs the next word as well, so D2FFF is valid as a word but not as a DWORD.
  // Banked addresses keep the low 16 bits of their byte offset: EB12345 is 0x12345 * 2 = 0x2468A,
  // kept as 0x468A. The array limit is 512 bytes in the controller: 256 words or 128 LONGs pass,
  // one element more does not.
  const Case kCases[] = {
      // Program prefixes by model.
      {kPc3, u"P1-D0100", DATATYPE_DEFAULT, kAddressValid, DATATYPE_WORD, 0x2200, 1},
      {kPc3, u"D0100", DATATYPE_DEFAULT, kAddressSyntaxError},
      {kPc2, u"P1-D0100", DATATYPE_DEFAULT, kAddressSyntaxError},
      {kPc2, u"D0100", DATATYPE_DEFAULT, kAddressValid, DATATYPE_WORD, 0x2200, 0},
      {kPc3, u"P4-D0100", DATATYPE_DEFAULT, kAddressOutOfRange},
      {kPc3, u"P3-d0100", DATATYPE_WORD, kAddressValid, DATATYPE_WORD, 0x2200, 3},
      {kPc3, u"P1D-0100", DATATYPE_DEFAULT, kAddressSyntaxError},
      {kPc3, u"Q1-D0100", DATATYPE_DEFAULT, kAddressSyntaxError},
      // Fixed programs.
      {kPc3, u"EX010", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BOOLEAN, 0x0B02, 4, 0x01},
      {kPc3, u"P1-EX010", DATATYPE_DEFAULT, kAddressOutOfRange},
      {kPc2, u"EX010", DATATYPE_DEFAULT, kAddressNotSupportedByModel},
      {kPc3, u"U0010", DATATYPE_DEFAULT, kAddressValid, DATATYPE_WORD, 0x0020, 5},
      {kPc10g, u"GM0010", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BOOLEAN, 0x2002, 6, 0x01},
      // Bytes of words, of a bit area and a word area.
      {kPc2, u"X07FH", DATATYPE_BYTE, kAddressValid, DATATYPE_BYTE, 0x02FF},
      {kPc2, u"X07Fl", DATATYPE_BYTE, kAddressValid, DATATYPE_BYTE, 0x02FE},
      {kPc2, u"X07F", DATATYPE_BYTE, kAddressBadDataType},
      {kPc2, u"X080H", DATATYPE_BYTE, kAddressOutOfRange},
      {kPc2, u"D0100H", DATATYPE_WORD, kAddressBadDataType},
      {kPc2, u"D0100L", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BYTE, 0x2200},
      {kPc2, u"D0100HX", DATATYPE_DEFAULT, kAddressSyntaxError},
      // Bits of words.
      {kPc2, u"D0100.F", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BOOLEAN, 0x2200, 0, 0x8000},
      {kPc2, u"D0100.10", DATATYPE_DEFAULT, kAddressOutOfRange},
      {kPc2, u"D0100.", DATATYPE_DEFAULT, kAddressSyntaxError},
      {kPc2, u"X0010.1", DATATYPE_DEFAULT, kAddressSyntaxError},
      {kPc2, u"D0100.3", DATATYPE_WORD, kAddressBadDataType},
      {kPc2, u"D0100", DATATYPE_BOOLEAN, kAddressBadDataType},
      // Types of bit areas.
      {kPc2, u"X0010", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BOOLEAN, 0x0202, 0, 0x01},
      {kPc2, u"X0013", DATATYPE_BOOLEAN, kAddressValid, DATATYPE_BOOLEAN, 0x0202, 0, 0x08},
      {kPc2, u"X0010", DATATYPE_WORD, kAddressValid, DATATYPE_WORD, 0x0220},
      {kPc2, u"X007F", DATATYPE_WORD, kAddressValid, DATATYPE_WORD, 0x02FE},
      {kPc2, u"X0080", DATATYPE_WORD, kAddressOutOfRange},
      {kPc2, u"X007E", DATATYPE_LONG, kAddressValid, DATATYPE_LONG, 0x02FC},
      {kPc2, u"X007F", DATATYPE_DWORD, kAddressOutOfRange},
      {kPc2, u"X0010", DATATYPE_FLOAT, kAddressBadDataType},
      {kPc2, u"X0010", DATATYPE_CHAR, kAddressBadDataType},
      // Word areas at their ends.
      {kPc2, u"D2FFF", DATATYPE_WORD, kAddressValid, DATATYPE_WORD, 0x7FFE},
      {kPc2, u"D2FFF", DATATYPE_DWORD, kAddressOutOfRange},
      {kPc2, u"D2FFE", DATATYPE_LBCD, kAddressValid, DATATYPE_LBCD, 0x7FFC},
      {kPc2, u"D3000", DATATYPE_WORD, kAddressOutOfRange},
      {kPc2, u"D2FFFH", DATATYPE_BYTE, kAddressValid, DATATYPE_BYTE, 0x7FFF},
      {kPc2, u"D1234567", DATATYPE_WORD, kAddressSyntaxError},
      {kPc2, u"Z0100", DATATYPE_WORD, kAddressSyntaxError},
      {kPc2, u"0100", DATATYPE_WORD, kAddressSyntaxError},
      {kPc2, u"D", DATATYPE_WORD, kAddressSyntaxError},
      // Models.
      {kPc3, u"P1-B0010", DATATYPE_WORD, kAddressValid, DATATYPE_WORD, 0xC020, 1},
      {kPc10g, u"P1-B0010", DATATYPE_WORD, kAddressNotSupportedByModel},
      {kPc10g, u"P2-JL0010", DATATYPE_WORD, kAddressValid, DATATYPE_WORD, 0x8020, 2},
      {kPc3, u"P2-JL0010", DATATYPE_WORD, kAddressNotSupportedByModel},
      // Extension ranges on the PC10G.
      {kPc10g, u"P1-P1000", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BOOLEAN, 0xC000, 1, 0x01},
      {kPc3, u"P1-P1000", DATATYPE_DEFAULT, kAddressOutOfRange},
      {kPc10g, u"P1-P0200", DATATYPE_DEFAULT, kAddressOutOfRange},
      {kPc10g, u"P1-P0100", DATATYPE_WORD, kAddressValid, DATATYPE_WORD, 0xC000, 1},
      {kPc10g, u"P1-P017F", DATATYPE_WORD, kAddressValid, DATATYPE_WORD, 0xC0FE, 1},
      {kPc10g, u"P1-S1000", DATATYPE_WORD, kAddressValid, DATATYPE_WORD, 0xC800, 1},
      {kPc10g, u"P1-S13FF", DATATYPE_DWORD, kAddressOutOfRange},
      // Banks.
      {kPc10g, u"U08000", DATATYPE_DEFAULT, kAddressValid, DATATYPE_WORD, 0x0000, 0},
      {kPc10g, u"U1FFFF", DATATYPE_WORD, kAddressValid, DATATYPE_WORD, 0xFFFE, 0},
      {kPc10g, u"EB12345", DATATYPE_WORD, kAddressValid, DATATYPE_WORD, 0x468A, 0},
      {kPc10g, u"FR1FFFFFL", DATATYPE_BYTE, kAddressValid, DATATYPE_BYTE, 0xFFFE, 0},
      {kPc10g, u"FR1FFFF", DATATYPE_LONG, kAddressOutOfRange},
      {kPc3, u"U08000", DATATYPE_DEFAULT, kAddressNotSupportedByModel},
      {kPc10g, u"#U08000", DATATYPE_DEFAULT, kAddressSyntaxError},
      {kPc10g, u"P1-EB0000", DATATYPE_DEFAULT, kAddressSyntaxError},
      {kPc10g, u"EB80000", DATATYPE_DEFAULT, kAddressOutOfRange},
      {kPc10g, u"EB0010.3", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BOOLEAN, 0x0020, 0, 0x08},
      // Arrays.
      {kPc3, u"P1-D0000[16][16]", DATATYPE_DEFAULT, kAddressValid, DATATYPE_WORD_ARRAY, 0x2000, 1},
      {kPc3, u"P1-D0000[257]", DATATYPE_DEFAULT, kAddressBadArraySize},
      {kPc3, u"P1-D0000[128]", DATATYPE_LONG, kAddressValid, DATATYPE_LONG_ARRAY, 0x2000, 1},
      {kPc3, u"P1-D0000[129]", DATATYPE_DWORD, kAddressBadArraySize},
      {kPc3, u"P1-D0000[0]", DATATYPE_DEFAULT, kAddressOutOfRange},
      {kPc3, u"P1-D0000[2", DATATYPE_DEFAULT, kAddressSyntaxError},
      {kPc3, u"P1-D0000[2]X", DATATYPE_DEFAULT, kAddressSyntaxError},
      {kPc3, u"P1-D0000[A]", DATATYPE_DEFAULT, kAddressSyntaxError},
      {kPc3, u"#P1-D0000[2]", DATATYPE_DEFAULT, kAddressSyntaxError},
      {kPc3, u"P1-D2FFF[2]", DATATYPE_DEFAULT, kAddressOutOfRange},
      {kPc2, u"X0003[10]", DATATYPE_BOOLEAN, kAddressValid, DATATYPE_BOOLEAN_ARRAY, 0x0200, 0, 0x08},
      {kPc2, u"D0000[2]", DATATYPE_BOOLEAN, kAddressBadDataType},
      {kPc2, u"D0000", DATATYPE_WORD_ARRAY, kAddressBadDataType},
      {kPc2, u"D0000[4]", DATATYPE_WORD_ARRAY, kAddressValid, DATATYPE_WORD_ARRAY, 0x2000},
      // Multi-point addresses.
      {kPc2, u"#D0100", DATATYPE_DEFAULT, kAddressValid, DATATYPE_WORD, 0x2200},
      {kPc3, u"#P2-X0001", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BOOLEAN, 0x0200, 2, 0x02},
      // Statistics.
      {kPc2, u"_DeviceTimeouts", DATATYPE_DEFAULT, kAddressValid, DATATYPE_LONG},
      {kPc2, u"_devicetimeouts", DATATYPE_LONG, kAddressValid, DATATYPE_LONG},
      {kPc2, u"_DeviceTimeouts", DATATYPE_WORD, kAddressBadDataType},
      {kPc2, u"_DeviceTimeout", DATATYPE_DEFAULT, kAddressSyntaxError},
  };
  for (const Case& c : kCases) {
    // The check takes the type by reference and replaces it with the type the address resolves to,
    // so each row hands over a copy.
    int type = c.typeIn;
    // Made anew for each row, so that a field the check leaves alone shows its default and not the
    // value of the row before.
    ToyopucAddress parsed;
    // An unexpected code ends the whole test at this row; the comparisons below let the rows after
    // it run.
    ASSERT_EQ(CheckToyopucAddress(c.address, c.model, type, parsed), c.code) << Name(c);
    if (c.code != kAddressValid) continue;
    EXPECT_EQ(type, c.typeOut) << Name(c);
    // A statistic has no place in the controller's memory, so its code and type are all there is
    // to compare.
    if (parsed.statistic) continue;
    EXPECT_EQ(parsed.byteAddress, c.byteAddress) << Name(c);
    EXPECT_EQ(parsed.program, c.program) << Name(c);
    EXPECT_EQ(parsed.mask, c.mask) << Name(c);
  }
}

// The low part of a block key is the area's number times 256 plus the 512-byte window of the byte
// address. A tag in the wrong window or with the wrong marker would be read with memory that is
// not its own.
TEST(ToyopucAddresses, BlocksBanksAndExtensionsKeyTheirReads) {
  // bankMarker goes into the block's second key, while bank is kept with the tag. They agree for a
  // banked address; without a bank the marker is kNoBank, with or without the extension mark, and
  // bank is 0.
  struct KeyCase {
    Model model;
    const char16_t* address;
    int type;
    std::uint16_t blockLow;
    std::uint32_t bankMarker;
    std::uint16_t bank;
  };
  // P1-P1000 lies at 0xC000, window 0xC000 / 0x200 = 0x60 of area 0. U10100 is word 0x100 of its
  // bank, byte 0x200, and so window 1 of area 1. A "#" address gives up area and window for
  // kMultiPointKey but keeps its marker, as the two P1-P1000 rows show.
  const KeyCase kCases[] = {
      // D is area 12: its byte address 0x2200 lies in window 0x11.
      {kPc2, u"D0100", DATATYPE_WORD, 12 * 256 + 0x11, kNoBank, 0},
      {kPc2, u"#D0100", DATATYPE_WORD, kMultiPointKey, kNoBank, 0},
      {kPc10g, u"P1-P1000", DATATYPE_BOOLEAN, 0 * 256 + 0x60, kNoBank | kExtensionMark, 0},
      {kPc10g, u"#P1-P1000", DATATYPE_BOOLEAN, kMultiPointKey, kNoBank | kExtensionMark, 0},
      // U's second bank is the second bank entry.
      {kPc10g, u"U10100", DATATYPE_WORD, 1 * 256 + 0x01, 0x05, 0x05},
      {kPc10g, u"FR000000", DATATYPE_WORD, 19 * 256, 0x40, 0x40},
  };
  for (const KeyCase& c : kCases) {
    // A copy again, because the check may write to it.
    int type = c.type;
    ToyopucAddress parsed;
    // The keys mean something only for an accepted address, so a refusal ends the test here.
    ASSERT_EQ(CheckToyopucAddress(c.address, c.model, type, parsed), kAddressValid) << text::Utf16ToUtf8(c.address);
    EXPECT_EQ(parsed.blockLow, c.blockLow) << text::Utf16ToUtf8(c.address);
    EXPECT_EQ(parsed.bankMarker, c.bankMarker) << text::Utf16ToUtf8(c.address);
    EXPECT_EQ(parsed.bank, c.bank) << text::Utf16ToUtf8(c.address);
  }
}

// The bytes spanned are the first bit within its byte plus the count, rounded up to whole bytes:
// (6 + 12 + 7) / 8 = 3 for X0006[12].
TEST(ToyopucAddresses, BooleanArraysSpanTheirBytesFromTheFirstBit) {
  int type = DATATYPE_BOOLEAN;
  ToyopucAddress parsed;
  ASSERT_EQ(CheckToyopucAddress(u"X0006[12]", kPc2, type, parsed), kAddressValid);
  EXPECT_EQ(parsed.firstBit, 6);
  EXPECT_EQ(parsed.spannedBytes, 3);  // bits 6-7, 8-15, 16-17
  // Twelve Booleans of two bytes each: the size of the values handed on, not of the data read.
  EXPECT_EQ(parsed.arrayBytes, 24u);
  // The read asks for the spanned bytes, not for arrayBytes.
  EXPECT_EQ(parsed.ReadBytes(), 3);
  // 4096 bits span 512 bytes, one more 513.
  type = DATATYPE_BOOLEAN;
  // The type is set back to DATATYPE_BOOLEAN before each call, since an accepted array leaves its
  // array type in it.
  EXPECT_EQ(CheckToyopucAddress(u"GX0000[4096]", kPc3, type, parsed), kAddressValid);
  type = DATATYPE_BOOLEAN;
  EXPECT_EQ(CheckToyopucAddress(u"P3-GX0000[4096]", kPc3, type, parsed), kAddressOutOfRange) << "G takes no prefix";
  type = DATATYPE_BOOLEAN;
  // Starting one bit later makes (1 + 4096 + 7) / 8 = 513 bytes, one over the limit, with the
  // count unchanged.
  EXPECT_EQ(CheckToyopucAddress(u"GX0001[4096]", kPc3, type, parsed), kAddressBadArraySize);
  // A PC2 bit's write address is its bit address.
  type = DATATYPE_DEFAULT;
  ASSERT_EQ(CheckToyopucAddress(u"X0010", kPc2, type, parsed), kAddressValid);
  // Byte address times eight plus the bit: 0x0202 * 8 + 0 = 0x1010.
  EXPECT_EQ(parsed.bitAddress, 0x1010);
}

// The kept text is what later shows as the tag's address, so both its case and its cut are
// checked.
TEST(ToyopucAddresses, ValidAddressesAreKeptInUpperCaseAndOnlyTheFirst62CharactersCount) {
  int type = DATATYPE_DEFAULT;
  ToyopucAddress parsed;
  ASSERT_EQ(CheckToyopucAddress(u"p1-d0100", kPc3, type, parsed), kAddressValid);
  EXPECT_EQ(parsed.text, u"P1-D0100");
  // 75 characters: a valid address followed by blanks. The blanks within the first 62 are enough
  // to make it a syntax error.
  const std::u16string longer = u"D0100" + std::u16string(70, u' ');
  type = DATATYPE_DEFAULT;
  EXPECT_EQ(CheckToyopucAddress(longer, kPc2, type, parsed), kAddressSyntaxError);
  // The cut text is there although the address was refused, so a filled text does not mean a valid
  // address.
  EXPECT_EQ(parsed.text.size(), kAddressCharacters);
}

}  // namespace
}  // namespace nx::toyopuc::eth
