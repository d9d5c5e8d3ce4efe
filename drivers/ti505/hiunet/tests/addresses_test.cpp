/*
 * Tests the parsing and checking of TIWAY address texts and the memory type and system tag tables
 * they rest on. Most tests walk a table of cases through Check, which calls CheckTiwayAddress and
 * gathers the result code, the settled data type and access, and the parsed address. Cases with
 * macro tags also need a macro list, filled by FillSampleMacros and handed over by pointer in the
 * options. SCOPED_TRACE names the text of a failing case.
 */
#include "drivers/ti505/hiunet/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ti505 {
namespace {

// What one check left behind. The type and access are the values after the call, which can differ
// from those asked for: V100 with the default type comes back as a word.
struct Checked {
  int code;
  int type;
  int access;
  _tagTIWAYADDRESS address;
};

Checked Check(std::u16string_view text, int type = DATATYPE_DEFAULT, int access = kAccessDriverChooses,
              TiwayAddressOptions options = {}) {
  Checked checked{0, type, access, {}};
  // The type and access go in as requests and are overwritten in place, so the copies in checked
  // are passed rather than the parameters.
  checked.code = CheckTiwayAddress(text, checked.type, checked.access, options, checked.address);
  return checked;
}

// Cuts each UTF-16 unit to one char, which is right only for ASCII text such as the names and
// addresses used here.
std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

// Dereferences the lookup unchecked, so the name must be in the table and in upper case.
std::size_t NumberOf(std::u16string_view name) { return TiwayMemoryTypeNumber(*FindTiwayMemoryType(name)); }

// Read macro 5 on V100-V163 and 7 on X1-X32, and link macro 9 triggered by macro 5.
void FillSampleMacros(TiwayMacroList& macros) {
  // No address type is given here, and the default stands for V, row 0 of the table. The count
  // must agree with the range: 163 - 100 + 1 = 64.
  TiwayMacro v{.number = 5, .start = 100, .end = 163, .count = 64};
  TiwayMacro x{
      .number = 7, .start = 1, .end = 32, .count = 32, .addressType = static_cast<std::uint32_t>(NumberOf(u"X"))};
  TiwayMacro link{.number = 9, .trigger = 5, .start = 200, .end = 263, .count = 64};
  macros.Commit({v, x}, {link});
}

TEST(TiwayMemoryTypes, TheTablesHoldEveryRowInOrder) {
  const auto types = TiwayMemoryTypes();
  // An ASSERT, because the lines below index the table directly and a shorter one would be read
  // past its end.
  ASSERT_EQ(types.size(), kTiwayMemoryTypeCount);
  EXPECT_EQ(types[0].name, u"V");
  EXPECT_EQ(types[10].name, u"X");
  EXPECT_EQ(types[10].otherCode, 3);
  EXPECT_EQ(types[46].name, u"LKC");
  EXPECT_EQ(types[46].code, 96);
  EXPECT_EQ(types[88].name, u"LACK");
  EXPECT_EQ(types[30].family, 121);  // AADB
  EXPECT_EQ(types[30].offset, 100);
  EXPECT_EQ(types[0].highest, 65535u);
  EXPECT_EQ(types[51].highest, 255u);  // LPV
  // The lookups return pointers into the table, so equal pointers show that both names lead to one
  // row and not just to equal ones.
  EXPECT_EQ(FindTiwayMemoryType(u"AHLIM"), FindTiwayMemoryType(u"AHA"));
  EXPECT_EQ(FindTiwayMemoryType(u"ARC"), FindTiwayMemoryType(u"ARCA"));
  EXPECT_EQ(FindTiwayMemoryType(u"ahlim"), nullptr);  // the names are upper-cased first
  EXPECT_TRUE(IsTiwayMacroMemoryType(27));
  EXPECT_FALSE(IsTiwayMacroMemoryType(5));   // DCP
  EXPECT_FALSE(IsTiwayMacroMemoryType(28));  // ASPH
  EXPECT_TRUE(IsTiwayMacroMemoryType(66));
  EXPECT_FALSE(IsTiwayMacroMemoryType(67));

  ASSERT_EQ(TiwaySystemTags().size(), 13u);
  EXPECT_EQ(FindTiwaySystemTag(u"_SOFTRESET"), FindTiwaySystemTag(u"_SoftReset"));
  EXPECT_EQ(FindTiwaySystemTag(u"_MRSW#")->item, 2);
  EXPECT_EQ(FindTiwaySystemTag(u"_Nothing"), nullptr);
}

TEST(TiwayMemoryTypes, ElementBytesAndTheirInverse) {
  struct Case {
    std::u16string_view name;
    std::uint32_t count;
    std::uint32_t bytes;
  };
  // Points are rounded up to whole words, so 8 points of Y still take 2 bytes. ASPH and LACK have
  // no size in bytes and give 0.
  const Case cases[] = {
      {u"V", 10, 20}, {u"TCP", 3, 6}, {u"LRSF", 2, 4}, {u"SS", 3, 12}, {u"LCF", 2, 8},  {u"APV", 5, 20},
      {u"DSC", 7, 7}, {u"X", 16, 2},  {u"C", 32, 4},   {u"Y", 8, 2},   {u"ASPH", 4, 0}, {u"LACK", 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.name));
    EXPECT_EQ(TiwayElementBytes(NumberOf(c.name), c.count), c.bytes);
    // Y is left out because its 2 bytes convert back to 16 points, not 8. A size of 0 has no
    // inverse to compare.
    if (c.bytes != 0 && c.name != u"Y") {
      EXPECT_EQ(TiwayBytesToElements(NumberOf(c.name), c.bytes), c.count);
    }
  }
  EXPECT_EQ(TiwayBytesToElements(NumberOf(u"ASPH"), 8), 0u);
  // The count is one past the last row, and a number outside the table gives 0 bytes.
  EXPECT_EQ(TiwayElementBytes(kTiwayMemoryTypeCount, 1), 0u);
}

TEST(TiwayAddress, EdgeCases) {
  TiwayMacroList macros;
  FillSampleMacros(macros);
  const TiwayAddressOptions withMacros{.macros = &macros};
  struct Case {
    std::u16string_view text;
    int type;
    int code;
    int typeAfter;     // when valid
    const char* form;  // when valid
  };
  // Several cases sit on a limit. An array may fill 128 bytes: V1 [64] of 16-bit values fits,
  // while V1[33] as float needs 132. A 32-bit value takes two V words, so V65536 as a long would
  // run past the last word, and V65521[16] as DWORD would need 32 words where 16 are left. DCP3
  // fails because a drum preset needs its step.
  const Case cases[] = {
      {u"#005V100", DATATYPE_DEFAULT, kAddressValid, DATATYPE_WORD, "#005V00100"},
      {u"#255V100", DATATYPE_DEFAULT, kAddressOutOfRange, 0, nullptr},
      {u"AHLIM3", DATATYPE_DEFAULT, kAddressValid, DATATYPE_FLOAT, "AHA00003"},
      {u"V0", DATATYPE_DEFAULT, kAddressOutOfRange, 0, nullptr},
      {u"LPV256", DATATYPE_DEFAULT, kAddressValid, DATATYPE_FLOAT, "LPV00256"},
      {u"LPV257", DATATYPE_DEFAULT, kAddressOutOfRange, 0, nullptr},
      {u"V100.17", DATATYPE_DEFAULT, kAddressOutOfRange, 0, nullptr},
      {u"V100.16", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BOOLEAN, "V00100.16"},
      {u"X1.1", DATATYPE_DEFAULT, kAddressSyntaxError, 0, nullptr},
      {u"TCC1[4]", DATATYPE_DEFAULT, kAddressNoArrays, 0, nullptr},
      {u"V1[0]", DATATYPE_DEFAULT, kAddressBadArraySize, 0, nullptr},
      {u"V1[0][5]", DATATYPE_DEFAULT, kAddressBadArraySize, 0, nullptr},
      {u"_SoftReset", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BOOLEAN, "_SoftReset"},
      {u"_enable#12", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BOOLEAN, "_Enable#00012"},
      {u"_Enable#255", DATATYPE_DEFAULT, kAddressOutOfRange, 0, nullptr},
      {u"_NoSuchTag", DATATYPE_DEFAULT, kAddressOutOfRange, 0, nullptr},
      {u"V100", DATATYPE_DOUBLE, kAddressBadDataType, 0, nullptr},
      {u"_SoftReset", DATATYPE_DOUBLE, kAddressBadDataType, 0, nullptr},
      {u"V 100 [4][2]", DATATYPE_DEFAULT, kAddressValid, DATATYPE_WORD + kArrayDataTypeOffset, "V00100 [4][2]"},
      {u"v1 [64]", DATATYPE_SHORT, kAddressValid, DATATYPE_SHORT + kArrayDataTypeOffset, "V00001 [64]"},
      {u"V1[65]", DATATYPE_DEFAULT, kAddressBadArraySize, 0, nullptr},
      {u"V1[33]", DATATYPE_FLOAT, kAddressBadArraySize, 0, nullptr},
      {u"V1.3[2]", DATATYPE_DEFAULT, kAddressOutOfRange, 0, nullptr},
      {u"V1", DATATYPE_BOOLEAN, kAddressBadDataType, 0, nullptr},
      {u"V1.3", DATATYPE_WORD, kAddressBadDataType, 0, nullptr},
      {u"V100", DATATYPE_WORD + kArrayDataTypeOffset, kAddressBadDataType, 0, nullptr},
      {u"V65536", DATATYPE_DEFAULT, kAddressValid, DATATYPE_WORD, "V65536"},
      {u"V65536", DATATYPE_LONG, kAddressOutOfRange, 0, nullptr},
      {u"V65537", DATATYPE_DEFAULT, kAddressOutOfRange, 0, nullptr},
      {u"V65521[16]", DATATYPE_DEFAULT, kAddressValid, DATATYPE_WORD + kArrayDataTypeOffset, "V65521 [16]"},
      {u"V65521[16]", DATATYPE_DWORD, kAddressOutOfRange, 0, nullptr},
      {u"SS5.32", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BOOLEAN, "SS00005.32"},
      {u"SS5", DATATYPE_DEFAULT, kAddressValid, DATATYPE_DWORD, "SS00005"},
      {u"DCP3", DATATYPE_DEFAULT, kAddressOutOfRange, 0, nullptr},
      {u"DCP3.16", DATATYPE_DEFAULT, kAddressValid, DATATYPE_WORD, "DCP00003.16"},
      {u"DCP257.1", DATATYPE_DEFAULT, kAddressOutOfRange, 0, nullptr},
      {u"DSC4", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BYTE, "DSC00004"},
      {u"LCF2.32", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BOOLEAN, "LCF00002.32"},
      {u"LHAR1.1", DATATYPE_DEFAULT, kAddressSyntaxError, 0, nullptr},
      {u"APV1[32]", DATATYPE_DEFAULT, kAddressValid, DATATYPE_FLOAT + kArrayDataTypeOffset, "APV00001 [32]"},
      {u"V100.123", DATATYPE_DEFAULT, kAddressSyntaxError, 0, nullptr},
      {u"V100x", DATATYPE_DEFAULT, kAddressSyntaxError, 0, nullptr},
      {u"VVVVVVVV1", DATATYPE_DEFAULT, kAddressSyntaxError, 0, nullptr},
      {u"Q1", DATATYPE_DEFAULT, kAddressSyntaxError, 0, nullptr},
      {u"V99999999999999x", DATATYPE_DEFAULT, kAddressOutOfRange, 0, nullptr},
      {u"V1[2", DATATYPE_DEFAULT, kAddressSyntaxError, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    const Checked checked = Check(c.text, c.type, kAccessDriverChooses, withMacros);
    ASSERT_EQ(checked.code, c.code);
    // The remaining fields are set for valid cases only; a refused one has a null form, which must
    // not be compared with a string.
    if (c.code != kAddressValid) continue;
    EXPECT_EQ(checked.type, c.typeAfter);
    // The normal form pads numbers to five digits and uses the row's own name: AHLIM3 becomes
    // AHA00003.
    EXPECT_EQ(Narrow(TiwayNormalForm(checked.address)), c.form);
  }
}

TEST(TiwayAddress, MacroTagsLieWithinTheirReadMacro) {
  TiwayMacroList macros;
  FillSampleMacros(macros);
  const TiwayAddressOptions withMacros{.macros = &macros};
  struct Case {
    std::u16string_view text;
    int code;
  };
  // Macro 5 covers V100 to V163, so the numbers just outside and the same number in another memory
  // type are refused.
  const Case cases[] = {
      {u"#005V100", kAddressValid},      {u"#005V163", kAddressValid},      {u"#005V99", kAddressOutOfRange},
      {u"#005V164", kAddressOutOfRange}, {u"#005K100", kAddressOutOfRange}, {u"#007X32", kAddressValid},
      {u"#009V200", kAddressOutOfRange},  // a link macro holds no data of its own
      {u"#006V100", kAddressOutOfRange},  // no such macro
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    EXPECT_EQ(Check(c.text, DATATYPE_DEFAULT, kAccessDriverChooses, withMacros).code, c.code);
  }
  EXPECT_EQ(Check(u"#005V100").code, kAddressOutOfRange);  // a channel without macros

  const Checked tag = Check(u"#5V110", DATATYPE_DEFAULT, kAccessDriverChooses, withMacros);
  EXPECT_EQ(tag.address.offset, 10u);
  // The size is that of the macro's whole range, not of the tag: 64 words give 128 bytes, and 32
  // points of X give 4 for #007X17 below.
  EXPECT_EQ(tag.address.macroBytes, 128u);
  EXPECT_EQ(tag.access, kAccessReadOnly);
  // Asking for write access to a macro tag is an error; the check doesn't quietly lower it to read
  // only.
  EXPECT_EQ(Check(u"#5V110", DATATYPE_DEFAULT, kAccessReadWrite, withMacros).code, kAddressReadOnly);
  EXPECT_EQ(Check(u"#007X17", DATATYPE_DEFAULT, kAccessDriverChooses, withMacros).address.macroBytes, 4u);
}

TEST(TiwayAddress, AccessOfEachKind) {
  struct Case {
    std::u16string_view text;
    int access;
  };
  const Case cases[] = {
      {u"V1", kAccessReadWrite},         {u"K1", kAccessReadOnly},       {u"SS1", kAccessReadOnly},
      {u"AVF1", kAccessReadOnly},        {u"ACF1", kAccessReadWrite},    {u"AERR1", kAccessReadOnly},
      {u"APV1", kAccessReadWrite},       {u"LACK1", kAccessReadOnly},    {u"LSPH1", kAccessReadWrite},
      {u"_SoftReset", kAccessReadWrite}, {u"_SecLog3", kAccessReadOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    const Checked checked = Check(c.text);
    ASSERT_EQ(checked.code, kAddressValid);
    EXPECT_EQ(checked.access, c.access);
    // Read-only kinds are checked twice: the driver's own choice gives read only, and an explicit
    // read/write request is refused.
    if (c.access == kAccessReadOnly) {
      EXPECT_EQ(Check(c.text, DATATYPE_DEFAULT, kAccessReadWrite).code, kAddressReadOnly);
    }
  }
}

TEST(TiwayAddress, BitMasksByBitOrder) {
  struct Case {
    std::u16string_view text;
    int bitOrder;
    std::uint32_t mask;
  };
  // The bit order setting flips V1.1 between the top and bottom bit of its word, but not AVF1.1 or
  // points. X1 and X17 share a mask because each is the first point of its word. In 32-bit
  // elements the bits are placed within 16-bit halves: SS1.1 moves between 0x0001 and 0x8000 of
  // the low half, while LCF1.32 lies in the high half. _SecLog1 masks a whole byte.
  const Case cases[] = {
      {u"V1.1", kTiwayBit1IsMsb, 0x8000},        {u"V1.1", kTiwayBit1IsLsb, 0x0001},
      {u"V1.16", kTiwayBit1IsLsb, 0x8000},       {u"SS1.1", kTiwayBit1IsMsb, 0x00000001},
      {u"SS1.1", kTiwayBit1IsLsb, 0x00008000},   {u"LCF1.1", kTiwayBit1IsLsb, 0x00008000},
      {u"LCF1.32", kTiwayBit1IsMsb, 0x00010000}, {u"AVF1.1", kTiwayBit1IsLsb, 0x8000},
      {u"X1", kTiwayBit1IsLsb, 0x8000},          {u"X17", kTiwayBit1IsLsb, 0x8000},
      {u"C16", kTiwayBit1IsMsb, 0x0001},         {u"_SecLog1", kTiwayBit1IsLsb, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    const Checked checked = Check(c.text, DATATYPE_DEFAULT, kAccessDriverChooses, {.bitOrder = c.bitOrder});
    ASSERT_EQ(checked.code, kAddressValid);
    EXPECT_EQ(checked.address.mask, c.mask);
  }
}

}  // namespace
}  // namespace nx::ti505
