/*
 * Checks CheckAddress against tables of addresses, in two passes. The first looks at the result
 * code, the canonical text and the resolved data type, the second at the word address, write
 * address, mask and bit that the driver later sends or stores. Both tables depend on the model
 * limits in models.cpp, so a change of a range there can turn rows here.
 */
#include "drivers/adkoyo/ksequence/addresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/adkoyo/ksequence/models.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ksequence {
namespace {

// Indexes into kModelNames, written out by hand; they have to follow its order.
constexpr int kDl05 = 0, kDl06 = 1, kDl105 = 2, kDl230 = 3, kDl240 = 4, kDl260 = 6, kDl430 = 8, kDl440 = 9, kSl = 12;
// With the default type the check picks the type itself and hands it back through the same
// argument.
constexpr int D = DATATYPE_DEFAULT;

// One address with the expected outcome. The last two fields count only when the code is
// kAddressValid; rows for refused addresses leave them out.
struct Case {
  int model;
  const char16_t* text;
  int type;
  int code;
  const char16_t* canonical = nullptr;  // and the resolved type, on success
  int resolved = D;
};

// Element numbers are octal, so X8 is a syntax error, while the bit after the dot is decimal:
// V2000.15 passes and V2000.16 does not. Spaces inside an address are dropped, but a leading one
// is refused.
TEST(KSequenceAddresses, CodesCanonicalFormsAndTypes) {
  // Rows often come in pairs on both sides of a limit. An array may hold 64 elements, so [8][8]
  // passes and [5][13], which is 65, does not. V7740 [65] is reported as out of range rather than
  // as a bad size, which shows that the range is judged before the size. A [1] is no array at all
  // and resolves to a plain word.
  const std::vector<Case> cases{
      // Bit areas.
      {kDl06, u"x0", D, kAddressValid, u"X000", DATATYPE_BOOLEAN},
      {kDl06, u"c1000", D, kAddressValid, u"C1000", DATATYPE_BOOLEAN},
      {kDl06, u"X 1 7", D, kAddressValid, u"X017", DATATYPE_BOOLEAN},
      {kDl06, u"ct17", D, kAddressValid, u"CT017", DATATYPE_BOOLEAN},
      {kDl06, u"sp0", D, kAddressValid, u"SP000", DATATYPE_BOOLEAN},
      {kDl06, u"gy3777", D, kAddressValid, u"GY3777", DATATYPE_BOOLEAN},
      {kDl105, u"X200", D, kAddressOutOfRange},
      {kDl105, u"X177", D, kAddressValid, u"X177", DATATYPE_BOOLEAN},
      {kDl05, u"GX0", D, kAddressOutOfRange},
      {kDl06, u"G0", D, kAddressSyntaxError},
      {kDl06, u"Z0", D, kAddressSyntaxError},
      {kDl06, u"X8", D, kAddressSyntaxError},
      {kDl06, u"X", D, kAddressSyntaxError},
      {kDl06, u" X0", D, kAddressSyntaxError},
      {kDl06, u"X0", DATATYPE_WORD, kAddressBadDataType},
      {kDl06, u"X0:B", D, kAddressBadDataType},
      {kDl06, u"X0 [2]", D, kAddressNoArrays},
      {kDl06, u"X0.1", D, kAddressSyntaxError},
      {kDl06, u"X200000", D, kAddressSyntaxError},  // above 65535
      // The special relays beyond the first block of the smaller models.
      {kDl105, u"SP117", D, kAddressValid, u"SP117", DATATYPE_BOOLEAN},
      {kDl105, u"SP120", D, kAddressOutOfRange},
      {kDl105, u"SP540", D, kAddressValid, u"SP540", DATATYPE_BOOLEAN},
      {kDl230, u"SP577", D, kAddressValid, u"SP577", DATATYPE_BOOLEAN},
      {kDl230, u"SP600", D, kAddressOutOfRange},
      {kDl240, u"SP617", D, kAddressValid, u"SP617", DATATYPE_BOOLEAN},
      {kDl240, u"SP620", D, kAddressOutOfRange},
      {kDl430, u"SP320", D, kAddressValid, u"SP320", DATATYPE_BOOLEAN},
      {kDl430, u"SP720", D, kAddressOutOfRange},
      {kDl440, u"SP717", D, kAddressValid, u"SP717", DATATYPE_BOOLEAN},
      {kSl, u"SP617", D, kAddressValid, u"SP617", DATATYPE_BOOLEAN},
      // V-memory defaults and types.
      {kDl06, u"V2000", D, kAddressValid, u"V02000", DATATYPE_WORD},
      {kDl06, u"V100", D, kAddressValid, u"V00100", DATATYPE_BCD},
      {kDl06, u"V1000", D, kAddressValid, u"V01000", DATATYPE_BCD},
      {kDl06, u"V1376", D, kAddressValid, u"V01376", DATATYPE_BCD},
      {kDl06, u"V1377", D, kAddressValid, u"V01377", DATATYPE_WORD},
      {kDl06, u"V2000:B", D, kAddressValid, u"V02000:B", DATATYPE_BCD},
      {kDl06, u"v2000:b ", D, kAddressValid, u"V02000:B", DATATYPE_BCD},
      {kDl06, u"V2000:B", DATATYPE_WORD, kAddressBadDataType},
      {kDl06, u"V2000:C", D, kAddressSyntaxError},
      {kDl06, u"V2000:B [2]", D, kAddressSyntaxError},
      {kDl06, u"V2000.15", D, kAddressValid, u"V02000.15", DATATYPE_BOOLEAN},
      {kDl06, u"V2000.3", D, kAddressValid, u"V02000.03", DATATYPE_BOOLEAN},
      {kDl06, u"V2000.16", D, kAddressSyntaxError},
      {kDl06, u"V2000.", D, kAddressSyntaxError},
      {kDl06, u"V2000.3", DATATYPE_WORD, kAddressBadDataType},
      {kDl06, u"V2000", DATATYPE_BOOLEAN, kAddressBadDataType},
      {kDl06, u"V2000", DATATYPE_CHAR, kAddressBadDataType},
      {kDl06, u"V2000", DATATYPE_LONG, kAddressValid, u"V02000", DATATYPE_LONG},
      {kDl06, u"V2000", DATATYPE_LBCD, kAddressValid, u"V02000", DATATYPE_LBCD},
      {kDl06, u"V2000", DATATYPE_FLOAT, kAddressValid, u"V02000", DATATYPE_FLOAT},
      // Arrays.
      {kDl06, u"V2000 [1]", D, kAddressValid, u"V02000", DATATYPE_WORD},
      {kDl06, u"V2000 [2]", D, kAddressValid, u"V02000 [2]", DATATYPE_WORD_ARRAY},
      {kDl06, u"V2000[2][3]", DATATYPE_SHORT, kAddressValid, u"V02000 [2][3]", DATATYPE_SHORT_ARRAY},
      {kDl06, u"V2000 [2] [3] ", DATATYPE_WORD_ARRAY, kAddressValid, u"V02000 [2][3]", DATATYPE_WORD_ARRAY},
      {kDl06, u"V2000 [2]", DATATYPE_DWORD, kAddressBadDataType},
      {kDl06, u"V2000 [2]", DATATYPE_LONG_ARRAY, kAddressBadDataType},
      {kDl06, u"V2000.3 [2]", DATATYPE_BOOLEAN, kAddressSyntaxError},
      {kDl06, u"V2000 [2", D, kAddressSyntaxError},
      {kDl06, u"V2000 [2]x", D, kAddressSyntaxError},
      {kDl06, u"V2000 [x]", D, kAddressSyntaxError},
      {kDl06, u"V2000 [64]", D, kAddressValid, u"V02000 [64]", DATATYPE_WORD_ARRAY},
      {kDl06, u"V2000 [65]", D, kAddressBadArraySize},
      {kDl06, u"V7740 [65]", D, kAddressOutOfRange},  // the range ends at V7777
      {kDl06, u"V2000 [8][8]", D, kAddressValid, u"V02000 [8][8]", DATATYPE_WORD_ARRAY},
      {kDl06, u"V2000 [5][13]", D, kAddressBadArraySize},
      // Ranges: every word of a value inside one range.
      {kDl06, u"V7777", DATATYPE_WORD, kAddressValid, u"V07777", DATATYPE_WORD},
      {kDl06, u"V7777", DATATYPE_DWORD, kAddressOutOfRange},
      {kDl06, u"V377", DATATYPE_DWORD, kAddressOutOfRange},  // V377 and V400 lie in two ranges
      {kDl06, u"V20000", D, kAddressOutOfRange},
      {kDl06, u"V177777", D, kAddressValid, nullptr, D},  // a syntax pass; checked out of range below
      {kDl260, u"V35777", D, kAddressValid, u"V35777", DATATYPE_WORD},
      {kDl05, u"V40420", D, kAddressOutOfRange},
      {kDl230, u"V41226", D, kAddressValid, u"V41226", DATATYPE_WORD},
      {kDl230, u"V41225", D, kAddressOutOfRange},
      {-1, u"V2000", D, kAddressModelNotServed},
      {kModelCount, u"X0", D, kAddressModelNotServed},
  };
  for (const Case& c : cases) {
    // Passes over a row marked valid without a canonical text, which is the V177777 one; its real
    // outcome is tested after the loop.
    if (c.canonical == nullptr && c.code == kAddressValid) continue;
    // A copy, because CheckAddress overwrites the type with the resolved one and the row is const.
    int type = c.type;
    KSequenceAddress out;
    const int code = CheckAddress(c.model, c.text, type, out);
    // The text is narrowed character by character for the failure message, which is enough for the
    // ASCII addresses used here.
    EXPECT_EQ(code, c.code) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    // After a refusal there is no canonical text or type to compare.
    if (code != kAddressValid || c.canonical == nullptr) continue;
    EXPECT_EQ(out.canonical, std::u16string(c.canonical));
    EXPECT_EQ(type, c.resolved) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
  int type = D;
  KSequenceAddress out;
  // Octal 177777 is 65535, the highest word number that still parses, so the refusal comes from
  // the model's ranges. The next number, 200000, is 65536 and already fails as syntax.
  EXPECT_EQ(CheckAddress(kDl06, u"V177777", type, out), kAddressOutOfRange);
  // Set back to the default, so that the second call does not start from whatever the first one
  // left.
  type = D;
  EXPECT_EQ(CheckAddress(kDl06, u"V200000", type, out), kAddressSyntaxError);
}

// The expected fields of one address. The bit is -1 unless the address names a bit of a V word;
// bit areas show their bit through the mask alone.
struct FieldCase {
  int model;
  const char16_t* text;
  std::uint8_t typeIndex;
  std::uint16_t word;
  std::uint16_t write;
  std::uint16_t mask;
  int bit;
};

// For a bit area the element number splits into a word and a bit, while the write address counts
// single elements. X20 is element 16: word 0x4100 + 1, mask 0x0001, write address 0xE000 + 16 =
// 0xE010. SP540 is element 352: word 0x4280 + 22 = 0x4296, write address 0xFE00 + 0x160 = 0xFF60.
// A V address uses its word number for both, so V2000 gives 0x0400 twice, and only a bit such as
// .15 adds a mask, 0x8000.
TEST(KSequenceAddresses, ProtocolFields) {
  const std::vector<FieldCase> cases{
      {kDl240, u"X20", 0, 0x4101, 0xE010, 0x0001, -1},   {kDl06, u"Y17", 1, 0x4140, 0xE80F, 0x8000, -1},
      {kDl06, u"GX20", 2, 0x4001, 0xC010, 0x0001, -1},   {kDl06, u"GY0", 3, 0x4080, 0xD000, 0x0001, -1},
      {kDl06, u"C5", 4, 0x4180, 0xF005, 0x0020, -1},     {kDl06, u"S21", 5, 0x4201, 0xF811, 0x0002, -1},
      {kDl06, u"T3", 6, 0x4240, 0xFC03, 0x0008, -1},     {kDl06, u"CT20", 7, 0x4261, 0xFD10, 0x0001, -1},
      {kDl06, u"SP1", 8, 0x4280, 0xFE01, 0x0002, -1},    {kDl240, u"SP540", 8, 0x4296, 0xFF60, 0x0001, -1},  // V41226
      {kDl430, u"SP320", 8, 0x428D, 0xFED0, 0x0001, -1},                                                     // V41215
      {kDl06, u"V2000", 9, 0x0400, 0x0400, 0, -1},       {kDl06, u"V2000.15", 9, 0x0400, 0x0400, 0x8000, 15},
      {kDl06, u"V40400", 9, 0x4100, 0x4100, 0, -1},
  };
  for (const FieldCase& c : cases) {
    int type = D;
    KSequenceAddress out;
    // A refused address ends the whole test here, since the fields below would mean nothing.
    ASSERT_EQ(CheckAddress(c.model, c.text, type, out), kAddressValid);
    EXPECT_EQ(out.typeIndex, c.typeIndex);
    EXPECT_EQ(out.wordAddress, c.word);
    EXPECT_EQ(out.writeAddress, c.write);
    EXPECT_EQ(out.mask, c.mask);
    EXPECT_EQ(out.bitNumber, c.bit);
  }
}

}  // namespace
}  // namespace nx::ksequence
