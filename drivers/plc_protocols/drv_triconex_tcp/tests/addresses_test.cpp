#include "drivers/plc_protocols/drv_triconex_tcp/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/utf.h"

namespace nx::triconex {
namespace {

using Code = AddressCode;

struct Case {
  const char16_t* text;
  Model model;
  DATATYPE type;
  int access;
  Code code;
  const char16_t* normalised = u"";
  DATATYPE effectiveType = DATATYPE_DEFAULT;
  int effectiveAccess = -1;
};

constexpr Model kTricon = Model::Tricon;
constexpr Model kTrident = Model::Trident;
constexpr DATATYPE kDefault = DATATYPE_DEFAULT;

TEST(TriconexAddresses, Table) {
  const Case cases[] = {
      {u"00:2000", kTricon, kDefault, -1, Code::OutOfRange},
      {u"00:1999", kTricon, kDefault, -1, Code::Valid, u"00:1999", DATATYPE_BOOLEAN, 1},
      {u"2:5", kTricon, kDefault, -1, Code::Valid, u"02:0005", DATATYPE_BOOLEAN, 0},
      {u"40001", kTricon, kDefault, -1, Code::Valid, u"40001", DATATYPE_FLOAT, 1},
      {u"10:0000.05", kTricon, kDefault, -1, Code::Valid, u"10:0000.05", DATATYPE_BOOLEAN, 1},
      {u"00:0000.05", kTricon, kDefault, -1, Code::Syntax},
      {u"39632", kTricon, kDefault, -1, Code::Valid, u"39632", DATATYPE_WORD, 0},
      {u"39633.15", kTricon, kDefault, -1, Code::Valid, u"39633.15", DATATYPE_BOOLEAN, 0},
      {u"39633.16", kTricon, kDefault, -1, Code::OutOfRange},
      {u"39633", kTricon, DATATYPE_DWORD, -1, Code::BadType},
      {u"09:0000", kTricon, DATATYPE_WORD, -1, Code::BadType},
      {u"30001", kTricon, kDefault, -1, Code::Valid, u"30001", DATATYPE_FLOAT, 0},
      {u"30001", kTricon, kDefault, 1, Code::ReadOnly},
      {u"41001 [2][3]", kTricon, DATATYPE_FLOAT, -1, Code::Valid, u"41001 [2][3]", DATATYPE_FLOAT_ARRAY, 1},
      {u"41001[6]  ", kTricon, kDefault, -1, Code::Valid, u"41001 [6]", DATATYPE_FLOAT_ARRAY, 1},
      {u"41995 [10]", kTricon, kDefault, -1, Code::BadArraySize},
      {u"00:0000 [4]", kTricon, kDefault, -1, Code::BadType},
      {u"11:0001 [0]", kTricon, kDefault, -1, Code::Syntax},
      {u"11:0001 [1000]", kTricon, kDefault, -1, Code::OutOfRange},
      {u"11:0001.2 [3]", kTricon, kDefault, -1, Code::Syntax},
      {u"11:0001.32", kTricon, kDefault, -1, Code::OutOfRange},
      {u"11:0001.100", kTricon, kDefault, -1, Code::OutOfRange},
      {u"100:0", kTricon, kDefault, -1, Code::OutOfRange},
      {u"13:0", kTricon, kDefault, -1, Code::OutOfRange},
      {u"1:10000", kTricon, kDefault, -1, Code::OutOfRange},
      {u"100000", kTricon, kDefault, -1, Code::OutOfRange},
      {u"0", kTricon, kDefault, -1, Code::OutOfRange},
      {u"29999", kTricon, kDefault, -1, Code::OutOfRange},
      {u"1:2x", kTricon, kDefault, -1, Code::Syntax},
      {u"1:", kTricon, kDefault, -1, Code::Syntax},
      {u"11:0001 [2] [3] x", kTricon, kDefault, -1, Code::Syntax},
      {u"", kTricon, kDefault, -1, Code::Syntax},
      {u"-1", kTricon, kDefault, -1, Code::Syntax},
      {u"05:0000", kTricon, DATATYPE_STRING, -1, Code::BadType},
      {u"05:0000", kTricon, DATATYPE_LONG, 0, Code::Valid, u"05:0000", DATATYPE_LONG, 0},
      {u"14001", kTrident, kDefault, -1, Code::OutOfRange},
      {u"09:0000", kTrident, kDefault, -1, Code::OutOfRange},
      {u"14001", kTricon, kDefault, -1, Code::Valid, u"14001", DATATYPE_BOOLEAN, 0},
      {u"primarynetworkerror", kTricon, kDefault, -1, Code::Valid, u"PrimaryNetworkError", DATATYPE_BOOLEAN, 0},
      {u"UPDATESFROMSECONDARY", kTrident, kDefault, -1, Code::Valid, u"UpdatesFromSecondary", DATATYPE_BOOLEAN, 0},
      {u"primarynetworkerror", kTricon, DATATYPE_WORD, -1, Code::BadType},
      {u"PrimaryNetworkError", kTricon, kDefault, 1, Code::ReadOnly},
      {u"Primary", kTricon, kDefault, -1, Code::Syntax},
  };
  for (const Case& c : cases) {
    const std::string what = text::Utf16ToUtf8(c.text);
    const AddressCheck check = CheckAddress(c.text, c.model, c.type, c.access);
    EXPECT_EQ(check.code, c.code) << what;
    if (c.code != Code::Valid || check.code != Code::Valid) continue;
    EXPECT_EQ(check.normalised, c.normalised) << what;
    EXPECT_EQ(check.type, c.effectiveType) << what;
    EXPECT_EQ(check.access, c.effectiveAccess) << what;
  }
}

TEST(TriconexAddresses, PlaceAndMask) {
  const AddressCheck bit = CheckAddress(u"10:0000.05", kTricon, kDefault, -1);
  EXPECT_EQ(bit.address.mask, 0x20u);
  EXPECT_EQ(bit.address.element, Element::Word);

  const AddressCheck high = CheckAddress(u"39632", kTricon, kDefault, -1);
  EXPECT_EQ(high.address.bin, 9);
  EXPECT_EQ(high.address.offset, 0);
  EXPECT_TRUE(high.address.highHalf);
  const AddressCheck highBit = CheckAddress(u"39634.01", kTricon, kDefault, -1);
  EXPECT_EQ(highBit.address.offset, 1);
  EXPECT_EQ(highBit.address.mask, 0x20000u);
  const AddressCheck lowBit = CheckAddress(u"39633.15", kTricon, kDefault, -1);
  EXPECT_EQ(lowBit.address.mask, 0x8000u);
  EXPECT_FALSE(lowBit.address.highHalf);

  const AddressCheck alias = CheckAddress(u"30001", kTricon, kDefault, -1);
  EXPECT_EQ(alias.address.bin, 4);
  EXPECT_EQ(alias.address.offset, 0);

  const AddressCheck array = CheckAddress(u"41001 [2][3]", kTricon, DATATYPE_FLOAT, -1);
  EXPECT_EQ(array.address.bin, 12);
  EXPECT_EQ(array.address.rows, 2);
  EXPECT_EQ(array.address.columns, 3);
  EXPECT_EQ(array.address.count, 6);

  EXPECT_EQ(CheckAddress(u"UpdatesFromPrimary", kTricon, kDefault, -1).address.status,
            StatusSelector::UpdatesFromPrimary);
}

// Every alias range lands on the first and last offset of its bin.
TEST(TriconexAddresses, AliasRangeEnds) {
  struct Range {
    int first, last, bin, lastOffset;
  };
  const Range ranges[] = {{1, 2000, 0, 1999},      {2001, 4000, 1, 1999},   {10001, 12000, 2, 1999},
                          {12001, 14000, 3, 1999}, {14001, 19999, 8, 5998}, {30001, 31000, 4, 999},
                          {31001, 32000, 5, 999},  {32001, 32120, 6, 119},  {33001, 34000, 7, 999},
                          {39631, 39999, 9, 184},  {40001, 40250, 10, 249}, {40251, 41000, 11, 749},
                          {41001, 42000, 12, 999}};
  for (const Range& r : ranges) {
    ASSERT_TRUE(PlaceOfAlias(r.first)) << r.first;
    EXPECT_EQ(PlaceOfAlias(r.first)->bin, r.bin);
    EXPECT_EQ(PlaceOfAlias(r.first)->offset, 0);
    EXPECT_EQ(PlaceOfAlias(r.last)->offset, r.lastOffset) << r.last;
    EXPECT_FALSE(PlaceOfAlias(r.last + 1) && PlaceOfAlias(r.last + 1)->bin == r.bin) << r.last + 1;
  }
}

TEST(TriconexAddresses, HintsPerModel) {
  const auto tricon = HintsOf(kTricon);
  ASSERT_GE(tricon.size(), 6u);
  EXPECT_EQ(tricon[0].text, u"PrimaryNetworkError Boolean");
  EXPECT_FALSE(tricon[0].writable);
  EXPECT_EQ(tricon[4].text, u"00:0000 - 00:1999 Boolean");
  EXPECT_TRUE(tricon[4].writable);
  // Bin 5 (DWord): two range lines, the bit line, two array lines.
  std::vector<std::u16string> bin5;
  for (const auto& h : tricon) {
    if (h.text.starts_with(u"05:")) bin5.push_back(h.text);
  }
  EXPECT_EQ(bin5, (std::vector<std::u16string>{
                      u"05:0000 - 05:0999 Long", u"05:0000 - 05:0999 DWord", u"05:xxxx.00 - 05:xxxx.31 Boolean",
                      u"05:0000 [r][c] - 05:0999 [r][c] Long", u"05:0000 [r][c] - 05:0999 [r][c] DWord"}));
  EXPECT_EQ(tricon.back().text, u"12:0000 [r][c] - 12:0999 [r][c] Float");
  // Four status lines, one a bits bin, two a Float bin, five a DWord bin.
  EXPECT_EQ(tricon.size(), 4u + 5 * 1 + 5 * 2 + 3 * 5);

  const auto trident = HintsOf(kTrident);
  for (const auto& h : trident) {
    EXPECT_FALSE(h.text.starts_with(u"08:") || h.text.starts_with(u"09:")) << text::Utf16ToUtf8(h.text);
  }
  EXPECT_EQ(trident.size(), tricon.size() - 1 - 5);
}

}  // namespace
}  // namespace nx::triconex
