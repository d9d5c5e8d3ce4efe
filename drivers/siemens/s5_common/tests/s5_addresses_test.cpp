/*
 * Exercises CheckS5Address with the 3964R table: result codes, malformed text, the fields a valid
 * address yields, and the defaults for type and access. Most tests go through Check, which gathers
 * the code, the replaced type and access, and the parsed address in one struct. The last test
 * calls the function directly with its own rules and limits.
 */
#include "drivers/siemens/s5_common/s5_addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/siemens/s5_common/tests/parsed_address.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace {

using namespace nx::s5;

// One entry per S5Area in enum order; with 255 throughout, the same edge applies to bytes, timers,
// counters and data words.
constexpr S5Limits kAll255 = {255, 255, 255, 255, 255, 255, 255};

const S5AddressRules& Rules3964() {
  static const S5AddressRules kRules{Rows3964(), true};
  return kRules;
}

// The parameters are copied into the result first, because the check takes type and access by
// reference and replaces the defaults there.
CheckedS5Address Check(std::u16string_view text, int type = DATATYPE_DEFAULT, int access = kAccessDriverChooses) {
  CheckedS5Address c;
  c.type = type;
  c.access = access;
  c.code = CheckS5Address(Rules3964(), kAll255, text, c.type, c.access, c.address);
  return c;
}

std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

// A value wider than its unit must end inside the limit. DB1:KD254 covers words 254 and 255, while
// KD255 would need word 256. Flags count in bytes: MD252 covers 252 to 255 and is valid, MD253 and
// MW255 each run one byte over.
TEST(S5Addresses, ResultCodes) {
  struct Case {
    // A missing part is a syntax error, a part with a bad value a range error: I0 lacks its bit
    // and KS0 its length, whereas I0.8, KM0.16, KS0.1 and KS0.129 are well formed but out of
    // bounds. Data block numbers run from 1 to 255, so DB0 and DB256 are range errors too.
    std::u16string_view text;
    // The requested type can change what the text means. MB3.10 asked for as a String is ten
    // characters from byte 3, but MW0.3 with the default type is refused. BCD is taken on flag
    // words and refused on input words.
    int type;
    // Read/write must be asked for explicitly to be refused on Q4.0; with the driver's choice the
    // same address is valid and becomes read only.
    int access;
    // For arrays the size is held against the block length and the end against the area's limit,
    // with a code for each. KH0[65] exceeds 64 words and is a bad array size. KH200[60] is short
    // enough but ends at word 259, so it is out of range; KH196[60] ends exactly at 255. A
    // dimension of 0 counts as out of range.
    int code;
  };
  const Case kCases[] = {
      {u"I2.5", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"MW10", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"T7", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"DB10:KH20", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"DB3:KM4.15", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"DB5:KS0.20", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"DX12:KG8", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"DB2:KF0[10]", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"FW0 [4][3]", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"db1:kh0", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"DB0:KH0", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"DB256:KH0", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"DB1:KH255", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"DB1:KD255", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"DB1:KD254", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"I0", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressSyntaxError},
      {u"I0.8", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"I0.7", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"DB1:KM0.15", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"DB1:KM0.16", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"DB1:KS0", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressSyntaxError},
      {u"DB1:KS0.1", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"DB1:KS0.129", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"DB1:KS0.128", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"DB1:KL0[4]", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressNoArrays},
      {u"DB1:KH0[65]", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressBadArraySize},
      {u"DB1:KH0[64]", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"DB1:KH200[60]", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"DB1:KH196[60]", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"DB1:KT0[64]", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"DB1:KT0[65]", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressBadArraySize},
      {u"MW0", DATATYPE_BCD, kAccessDriverChooses, kAddressValid},
      {u"IW0", DATATYPE_BCD, kAccessDriverChooses, kAddressBadDataType},
      {u"MD0", DATATYPE_LBCD, kAccessDriverChooses, kAddressValid},
      {u"QD0", DATATYPE_LBCD, kAccessDriverChooses, kAddressBadDataType},
      {u"Q4.0", DATATYPE_DEFAULT, kAccessReadWrite, kAddressReadOnly},
      {u"DB1:KH0", DATATYPE_DEFAULT, kAccessReadWrite, kAddressValid},
      {u"MW255", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"MD252", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"MD253", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"MB0[129]", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressBadArraySize},
      {u"MB200[60]", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"MB0[0]", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"DB1:KG0", DATATYPE_DOUBLE, kAccessDriverChooses, kAddressBadDataType},
      {u"DB1:KH0", DATATYPE_CHAR, kAccessDriverChooses, kAddressBadDataType},
      {u"MW0.3", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"MB3.10", DATATYPE_STRING, kAccessDriverChooses, kAddressValid},
      {u"DB1:KL3.10", DATATYPE_STRING, kAccessDriverChooses, kAddressValid},
  };
  for (const Case& c : kCases) EXPECT_EQ(Check(c.text, c.type, c.access).code, c.code) << Narrow(c.text);
}

// Nothing may follow a complete address: a trailing blank fails, although the blank before the
// brackets in FW0 [4][3] is accepted. Numbers with too many digits, such as MW1234567 and I0.1234,
// are syntax errors and not range errors.
TEST(S5Addresses, MalformedTextIsASyntaxError) {
  // Some texts are well formed in their parts but combine them wrongly: a format on a flag word, a
  // data block without a format, a string with a dimension, or a third dimension.
  const std::u16string_view kTexts[] = {
      u"",           u"MW",       u"W10",           u"MWXY10",      u"MW1234567",
      u"MW10 ",      u"MW10 x",   u"MW10[3",        u"MW10[3]x",    u"MW10[3][4]x",
      u"I0.1.2",     u"I0.1234",  u"DB1:",          u"DB1:KH",      u"DB1:KQ0",
      u"DB1:KHHH0",  u"DB10",     u"MW1:KH0",       u"DB1:KH0:KH1", u"M.1",
      u"DB1:KS0[2]", u"T\u00001", u"MW10[1][2][3]",
  };
  for (std::u16string_view text : kTexts) EXPECT_EQ(Check(text).code, kAddressSyntaxError) << Narrow(text);
}

// Block index and offset follow from the block length of the area: 128 bytes, 32 timers or
// counters, or 64 data words. T40 is 32 + 8, so block 1 and 8 * 2 = 16 bytes in; DB3:KL70 is 64 +
// 6, so block 1 and offset 12.
TEST(S5Addresses, TheFieldsOfTelegramsAndBlocks) {
  struct Case {
    std::u16string_view text;
    S5Area area;
    std::uint8_t dataBlock;
    std::uint32_t number;
    std::uint32_t blockIndex;
    std::uint32_t offset;
    // The mask selects a part of the byte or word: bit 5 gives 0x20 and bit 15 gives 0x8000. KL
    // and KR share number and offset and differ in the mask alone.
    std::uint16_t mask;
    // Bytes are counted in whole words for strings, so 21 characters take 22. A single KT takes
    // the 2 bytes of its word though its type is Long, but in an array each element counts 4:
    // KT0[8] takes 32. FW0 [4][3] takes 4 * 3 * 2 = 24.
    std::uint32_t dataSize;
    // With dimensions the default type turns into its array form, Word into a Word array for FW0
    // [4][3].
    int type;
  };
  const Case kCases[] = {
      {u"I2.5", S5Area::Inputs, kNoDataBlock, 2, 0, 2, 0x20, 1, DATATYPE_BOOLEAN},
      {u"MB130", S5Area::Flags, kNoDataBlock, 130, 1, 2, 0xFFFF, 1, DATATYPE_BYTE},
      {u"T40", S5Area::Timers, kNoDataBlock, 40, 1, 16, 0xFFFF, 2, DATATYPE_LONG},
      {u"Z3", S5Area::Counters, kNoDataBlock, 3, 0, 6, 0xFFFF, 2, DATATYPE_WORD},
      {u"DB3:KM4.15", S5Area::DataBlocks, 3, 4, 0, 8, 0x8000, 2, DATATYPE_BOOLEAN},
      {u"DB3:KL70", S5Area::DataBlocks, 3, 70, 1, 12, 0xFF00, 2, DATATYPE_BYTE},
      {u"DB3:KR70", S5Area::DataBlocks, 3, 70, 1, 12, 0x00FF, 2, DATATYPE_BYTE},
      {u"DX12:KG8", S5Area::ExtendedDataBlocks, 12, 8, 0, 16, 0xFFFF, 4, DATATYPE_FLOAT},
      {u"DB1:KT5", S5Area::DataBlocks, 1, 5, 0, 10, 0xFFFF, 2, DATATYPE_LONG},
      {u"DB5:KS0.21", S5Area::DataBlocks, 5, 0, 0, 0, 0xFFFF, 22, DATATYPE_STRING},
      {u"FW0 [4][3]", S5Area::Flags, kNoDataBlock, 0, 0, 0, 0xFFFF, 24, DATATYPE_WORD_ARRAY},
      {u"DB1:KT0[8]", S5Area::DataBlocks, 1, 0, 0, 0, 0xFFFF, 32, DATATYPE_LONG_ARRAY},
  };
  for (const Case& c : kCases) {
    const CheckedS5Address r = Check(c.text);
    // An assertion and not an expectation: after a refused address the fields below would say
    // nothing, so the test stops there.
    ASSERT_EQ(r.code, kAddressValid) << Narrow(c.text);
    EXPECT_EQ(r.address.area, c.area) << Narrow(c.text);
    EXPECT_EQ(r.address.dataBlock, c.dataBlock) << Narrow(c.text);
    EXPECT_EQ(r.address.number, c.number) << Narrow(c.text);
    EXPECT_EQ(r.address.blockIndex, c.blockIndex) << Narrow(c.text);
    EXPECT_EQ(r.address.offset, c.offset) << Narrow(c.text);
    EXPECT_EQ(r.address.mask, c.mask) << Narrow(c.text);
    EXPECT_EQ(r.address.dataSize, c.dataSize) << Narrow(c.text);
    EXPECT_EQ(r.type, c.type) << Narrow(c.text);
  }
}

TEST(S5Addresses, DefaultAccessIsTheRows) {
  EXPECT_EQ(Check(u"Q4.0").access, kAccessReadOnly);
  EXPECT_EQ(Check(u"DB1:KH0").access, kAccessReadWrite);
  // Asking for less than the row allows is granted, so a writable data word stays read only when
  // that is requested.
  EXPECT_EQ(Check(u"DB1:KH0", DATATYPE_DEFAULT, kAccessReadOnly).access, kAccessReadOnly);
}

TEST(S5Addresses, TablesWithoutArraysAndWithOwnLimits) {
  const S5AddressRules noArrays{Rows3964(), false};
  // Timers are the fourth entry, so 127 there is what separates T127 from T128 below.
  const S5Limits small = {127, 127, 255, 127, 127, 255, 255};
  int type = DATATYPE_DEFAULT;
  int access = kAccessDriverChooses;
  S5Address out;
  EXPECT_EQ(CheckS5Address(noArrays, small, u"DB1:KH0[2]", type, access, out), kAddressNoArrays);
  // The check may have replaced the type with the one it chose for the last address; left in
  // place, it would count as an explicit request for the next.
  type = DATATYPE_DEFAULT;
  EXPECT_EQ(CheckS5Address(noArrays, small, u"T128", type, access, out), kAddressOutOfRange);
  type = DATATYPE_DEFAULT;
  EXPECT_EQ(CheckS5Address(noArrays, small, u"T127", type, access, out), kAddressValid);
  // The area read here is that of T127, the last address checked.
  EXPECT_EQ(AreaLetter(out.area), 'T');
}

}  // namespace
