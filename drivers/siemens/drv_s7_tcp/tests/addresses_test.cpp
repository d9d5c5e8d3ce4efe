#include "drivers/siemens/drv_s7_tcp/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/siemens/drv_s7_tcp/models.h"
#include "drivers/siemens/drv_s7_tcp/syntax_table.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::s7tcp {
namespace {

constexpr int kDefault = DATATYPE_DEFAULT;
constexpr int kBlockSize = 32;

struct Checked {
  int code = -1;
  S7Address address;
};

Checked Check(std::u16string_view text, int model = kS7300, int type = kDefault, int access = kAccessDriverChooses,
              std::uint32_t blockSize = kBlockSize) {
  Checked c;
  c.code = ParseS7Address(text, model, blockSize, type, access, c.address);
  return c;
}

TEST(S7SyntaxTable, HoldsItsRowsInOrder) {
  const auto table = SyntaxTable();
  ASSERT_EQ(table.size(), kSyntaxRows);
  for (std::size_t i = 0; i < kDataBlockRows; ++i) EXPECT_EQ(table[i].token1, u"DB") << i;
  EXPECT_NE(table[kDataBlockRows].token1, u"DB");
  EXPECT_EQ(table[kDataBlockRows].token1, u"V");
  const std::size_t areaStart = kSyntaxRows - 12 * kRowsPerAreaPrefix;
  EXPECT_EQ(areaStart, kDataBlockRows + 27) << "the S7-200 rows and the S7-300/400 timers and counters";
  const char16_t* prefixes[] = {u"I", u"E", u"Q", u"O", u"A", u"F", u"M", u"PI", u"PE", u"PQ", u"PO", u"PA"};
  for (std::size_t p = 0; p < 12; ++p) {
    const SyntaxRow& first = table[areaStart + p * kRowsPerAreaPrefix];
    EXPECT_EQ(first.token1, prefixes[p]);
    EXPECT_TRUE(first.bareBit);
    for (std::size_t i = 0; i < kRowsPerAreaPrefix; ++i) {
      EXPECT_EQ(table[areaStart + p * kRowsPerAreaPrefix + i].token1.rfind(prefixes[p], 0), 0u);
    }
  }
}

TEST(S7Addresses, TheFiveSpellingsOfADataBlockWordAreOneAddress) {
  for (const char16_t* text : {u"DB1,DBW10", u"DB1.DBW10", u"DB1:DBW10", u"DB1 DBW10", u"db1dbw10", u"D B1,DBW 10"}) {
    const Checked c = Check(text);
    ASSERT_EQ(c.code, kAddressValid) << std::string(text, text + std::char_traits<char16_t>::length(text));
    EXPECT_EQ(c.address.dataBlock, 1u);
    EXPECT_EQ(c.address.offset, 10u);
    EXPECT_EQ(c.address.type, DATATYPE_WORD);
    EXPECT_EQ(SyntaxTable()[c.address.row].token2, u"DBW");
  }
  EXPECT_EQ(NormalAddressText(u" db1, dbw 10"), u"DB1,DBW10") << "blanks go, separators stay";
}

struct Case {
  const char* name;
  std::u16string_view text;
  int model;
  int type;
  int code;
  int typeOut = kDefault;  // checked when not Default
};

TEST(S7Addresses, EdgeCasesGiveTheirCodes) {
  const Case kCases[] = {
      {"block 0", u"DB0,DBW0", kS7300, kDefault, kAddressOutOfRange},
      {"block 65536", u"DB65536,DBW0", kS7300, kDefault, kAddressOutOfRange},
      {"last word of the last block", u"DB65535,DBW65534", kS7300, kDefault, kAddressValid, DATATYPE_WORD},
      {"word past the last", u"DB1,DBW65535", kS7300, kDefault, kAddressOutOfRange},
      {"bit 7", u"M0.7", kS7300, DATATYPE_BOOLEAN, kAddressValid, DATATYPE_BOOLEAN},
      {"default bit", u"M0.7", kS7300, kDefault, kAddressValid, DATATYPE_BOOLEAN},
      {"byte with a length", u"MB0.8", kS7300, kDefault, kAddressValid, DATATYPE_BYTE_ARRAY},
      {"bit 32", u"M0.32", kS7300, kDefault, kAddressOutOfRange},
      {"word with a count", u"MW0.3", kS7300, DATATYPE_WORD, kAddressValid, DATATYPE_WORD_ARRAY},
      {"string 210", u"DB1,STRING0", kS7300, kDefault, kAddressValid, DATATYPE_STRING},
      {"string 211", u"DB1,STRING0.211", kS7300, kDefault, kAddressOutOfRange},
      {"string 0", u"DB1,STRING0.0", kS7300, kDefault, kAddressOutOfRange},
      {"string type 0", u"DB1,STRING0.0", kS7300, DATATYPE_STRING, kAddressBadDataType},
      {"inputs on S7-200", u"I0.0", kS7200, kDefault, kAddressValid, DATATYPE_BOOLEAN},
      {"inputs on NetLink", u"I0.0", kNetLinkS7300, kDefault, kAddressValid, DATATYPE_BOOLEAN},
      {"peripheral on NetLink", u"PIW0", kNetLinkS7300, kDefault, kAddressSyntaxError},
      {"peripheral on S7-400", u"PIW0", kS7400, kDefault, kAddressValid, DATATYPE_WORD},
      {"V memory on S7-300", u"VW0", kS7300, kDefault, kAddressSyntaxError},
      {"KF suffix on S7-200", u"MW0 KF", kS7200, kDefault, kAddressSyntaxError},
      {"KF suffix on S7-300", u"MW0 KF", kS7300, kDefault, kAddressValid, DATATYPE_SHORT},
      {"BCD after a double word on S7-200", u"MD0 BCD", kS7200, kDefault, kAddressValid, DATATYPE_LBCD},
      {"odd analog input", u"AIW1", kS7200, kDefault, kAddressOutOfRange},
      {"timer status bit", u"T5", kS7200, DATATYPE_BOOLEAN, kAddressValid, DATATYPE_BOOLEAN},
      {"timer status bit with a bit", u"T5.1", kS7200, DATATYPE_BOOLEAN, kAddressOutOfRange},
      {"S7-300 timer", u"T5", kS7300, kDefault, kAddressValid, DATATYPE_LONG},
      {"zero rows", u"DB1,REAL0[0][2]", kS7300, kDefault, kAddressSyntaxError},
      {"219 values", u"DB1,REAL0[3][73]", kS7300, kDefault, kAddressBadArraySize},
      {"2 by 3", u"DB1,REAL0[2][3]", kS7300, kDefault, kAddressValid, DATATYPE_FLOAT_ARRAY},
      {"a range", u"DB1,REAL0[1..3]", kS7300, kDefault, kAddressSyntaxError},
      {"rack on S7-200", u"_Rack", kS7200, kDefault, kAddressSyntaxError},
      {"rack on S7-300", u"_rack", kS7300, kDefault, kAddressValid, DATATYPE_BYTE},
      {"slot as word", u"_Slot", kS7400, DATATYPE_WORD, kAddressBadDataType},
      {"eight letters", u"PQDWORDX0", kS7300, kDefault, kAddressSyntaxError},
      {"nine letters", u"PQDWORDXX0", kS7300, kDefault, kAddressSyntaxError},
      {"eight-letter row", u"PQSTRING0.10", kS7300, kDefault, kAddressValid, DATATYPE_STRING},
      {"seven digits", u"MW1000000", kS7300, kDefault, kAddressSyntaxError},
      {"unknown model", u"MW0", -1, kDefault, kAddressModelNotServed},
      {"no number", u"MW", kS7300, kDefault, kAddressSyntaxError},
      {"type token on an area", u"M10W5", kS7300, kDefault, kAddressSyntaxError},
      {"S5 time token on an area", u"MW10KT5", kS7300, kDefault, kAddressSyntaxError},
      {"DATE_AND_TIME", u"DB1,DT0", kS7300, kDefault, kAddressValid, DATATYPE_STRING},
      {"DATE_AND_TIME of one", u"DB1,DT0.1", kS7300, kDefault, kAddressValid, DATATYPE_STRING},
      {"DATE_AND_TIME of two", u"DB1,DT0.2", kS7300, kDefault, kAddressOutOfRange},
      {"DATE_AND_TIME with an array", u"DB1,DT0[2]", kS7300, kDefault, kAddressSyntaxError},
      {"plain characters need a length", u"DB1,S0", kS7300, kDefault, kAddressSyntaxError},
      {"bits have no arrays", u"M0[4]", kS7300, DATATYPE_BOOLEAN, kAddressBadDataType},
      {"timers have no arrays", u"T0[4]", kS7300, DATATYPE_LONG, kAddressNoArrays},
      {"a string on a byte needs the dot", u"MB0[4]", kS7300, DATATYPE_STRING, kAddressBadDataType},
      {"a string on a byte", u"MB0.4", kS7300, DATATYPE_STRING, kAddressValid, DATATYPE_STRING},
      {"float as BCD", u"MD0 REAL", kS7300, DATATYPE_LBCD, kAddressBadDataType},
      {"counter as BCD", u"C3", kS7300, DATATYPE_BCD, kAddressBadDataType},
      {"word as float", u"DB1,DBD0", kS7300, DATATYPE_FLOAT, kAddressValid, DATATYPE_FLOAT},
      {"analog BCD", u"AIW0", kS7200, DATATYPE_BCD, kAddressBadDataType},
      {"high-speed counter", u"HC0", kS7200, kDefault, kAddressValid, DATATYPE_LONG},
  };
  for (const Case& c : kCases) {
    const Checked checked = Check(c.text, c.model, c.type);
    EXPECT_EQ(checked.code, c.code) << c.name;
    if (c.typeOut != kDefault && checked.code == kAddressValid) {
      EXPECT_EQ(checked.address.type, c.typeOut) << c.name;
    }
  }
}

TEST(S7Addresses, BitsLengthsAndArraysGiveTheirSizes) {
  const Checked byteArray = Check(u"MB0.8");
  EXPECT_EQ(byteArray.address.rows, 1u);
  EXPECT_EQ(byteArray.address.columns, 8u);
  EXPECT_EQ(byteArray.address.dataSize, 8u);
  EXPECT_EQ(byteArray.address.offset, 0u);

  const Checked wordBit = Check(u"MW0.15");
  EXPECT_EQ(wordBit.code, kAddressValid);
  EXPECT_EQ(wordBit.address.type, DATATYPE_BOOLEAN);
  EXPECT_EQ(wordBit.address.offset, 1u);
  EXPECT_EQ(wordBit.address.bit, 7);
  EXPECT_EQ(wordBit.address.bitMask, 0x80u);

  const Checked words = Check(u"MW0.3", kS7300, DATATYPE_WORD);
  EXPECT_EQ(words.address.rows, 1u);
  EXPECT_EQ(words.address.columns, 3u);
  EXPECT_EQ(words.address.dataSize, 6u);

  EXPECT_EQ(Check(u"DB1,STRING0").address.dataSize, 210u);
  EXPECT_EQ(Check(u"DB1,STRING0.20").address.dataSize, 20u);
  EXPECT_EQ(Check(u"DB1,STRING0.20").address.offset, 0u) << "a length moves no offset";
  EXPECT_EQ(Check(u"DB1,DT0").address.dataSize, 26u);

  const Checked reals = Check(u"DB1,REAL0[2][3]");
  EXPECT_EQ(reals.address.rows, 2u);
  EXPECT_EQ(reals.address.columns, 3u);
  EXPECT_EQ(reals.address.dataSize, 24u);
  EXPECT_FALSE(reals.address.InBlock());

  const Checked dataBlockBit = Check(u"DB2,DBX5.3");
  EXPECT_EQ(dataBlockBit.address.position, 4u) << "the bit's byte is the low byte of a word";
  EXPECT_EQ(dataBlockBit.address.byteAdjust, 1u);
  EXPECT_EQ(dataBlockBit.address.dataSize, 2u);
  EXPECT_EQ(Check(u"DB2,DBX0.3").address.position, 0u);
  EXPECT_EQ(Check(u"DB2,DBX0.3").address.byteAdjust, 0u);

  // Bits 8..15 of a data block bit row move on to the next byte: the mask stays within a byte.
  for (int bit = 0; bit < 16; ++bit) {
    std::u16string text = u"DB2,DBX5.";
    for (const char c : std::to_string(bit)) text += static_cast<char16_t>(c);
    const Checked c = Check(text, kS7300, DATATYPE_BOOLEAN);
    ASSERT_EQ(c.code, kAddressValid) << bit;
    EXPECT_EQ(c.address.offset, 5u + static_cast<unsigned>(bit / 8)) << bit;
    EXPECT_EQ(c.address.bitMask, 1u << (bit % 8)) << bit;
    EXPECT_EQ(c.address.position, c.address.offset - 1) << bit;
  }
  EXPECT_EQ(Check(u"DB2,DBX5.32", kS7300, DATATYPE_BOOLEAN).code, kAddressOutOfRange);

  const Checked s200Timer = Check(u"T5", kS7200);
  EXPECT_EQ(s200Timer.address.position, 25u);
  EXPECT_EQ(s200Timer.address.byteAdjust, 1u);
  EXPECT_EQ(s200Timer.address.dataSize, 5u);
  const Checked statusBit = Check(u"T5", kS7200, DATATYPE_BOOLEAN);
  EXPECT_EQ(statusBit.address.bitMask, 0x02u);
  EXPECT_EQ(statusBit.address.access, kAccessReadOnly);
  EXPECT_EQ(Check(u"C2", kS7200, DATATYPE_BOOLEAN).address.bitMask, 0x10u);
  EXPECT_EQ(Check(u"T5", kS7200, DATATYPE_BOOLEAN, kAccessReadWrite).code, kAddressReadOnly);
  EXPECT_EQ(Check(u"C3").address.position, 6u);
  EXPECT_EQ(Check(u"DB1,KT0").address.dataSize, 2u) << "an S5 time word";
  EXPECT_EQ(Check(u"VW10", kS7200).address.dataBlock, 1u);
}

TEST(S7Addresses, AccessFollowsTheRow) {
  EXPECT_EQ(Check(u"SMB10", kS7200, kDefault, kAccessReadWrite).code, kAddressReadOnly);
  EXPECT_EQ(Check(u"SMB10", kS7200).address.access, kAccessReadOnly);
  EXPECT_EQ(Check(u"SMB30", kS7200).address.access, kAccessReadWrite);
  EXPECT_EQ(Check(u"AIW0", kS7200).address.access, kAccessReadOnly);
  EXPECT_EQ(Check(u"AQW0", kS7200).address.access, kAccessReadWrite);
  EXPECT_EQ(Check(u"DB1,DT0", kS7300, kDefault, kAccessReadWrite).code, kAddressReadOnly);
  EXPECT_EQ(Check(u"_Rack").address.access, kAccessReadWrite);
}

TEST(S7Addresses, BlocksFollowTheRegistryBlockSizeHeldToTheBuffer) {
  EXPECT_EQ(UsableBlockSize(0), 1u) << "no division by zero";
  EXPECT_EQ(UsableBlockSize(32), 32u);
  EXPECT_EQ(UsableBlockSize(1000), kScanBlockBytes) << "no read past the scan block buffer";
  const Checked word = Check(u"DB1,DBW70");
  EXPECT_EQ(word.address.BlockIndex(), 2u);
  EXPECT_EQ(Check(u"DB1,DBW70", kS7300, kDefault, kAccessDriverChooses, 0).address.BlockIndex(), 70u);
  EXPECT_EQ(Check(u"DB1,DBW70", kS7300, kDefault, kAccessDriverChooses, 5000).address.BlockIndex(), 0u);
  EXPECT_EQ(Check(u"DB1,DBW300", kS7300, kDefault, kAccessDriverChooses, 5000).address.BlockIndex(), 1u);
}

}  // namespace
}  // namespace nx::s7tcp
