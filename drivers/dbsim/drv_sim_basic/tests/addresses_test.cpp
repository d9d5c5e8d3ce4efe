/*
 * Checks how address text is turned into a register, string or function, and which model records
 * and hints go with it. A table of cases runs through FormatSimAddress, which reports a code and
 * rewrites the text, type and access in place. Further tests use CheckSimAddress to look at the
 * parsed result, and the model tests tie hint positions to the same register limits.
 */
#include "drivers/dbsim/sim_common/addresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "drivers/dbsim/sim_common/models.h"

namespace nx::dbsim {
namespace {

constexpr const WCHAR* k16 = u"16 Bit Device";
constexpr const WCHAR* k8 = u"8 Bit Device";

// One row of the table; the last two fields are compared only when the expected code is 0.
struct Case {
  const WCHAR* model;
  const char16_t* address;
  int type;
  // As the rows show, 0 is valid, 1 malformed text, 2 an unfitting type, 4 an unknown model, 5 a
  // number out of range, 7 a bad array size and 8 an array where none is allowed.
  int code;
  const char16_t* canonical = nullptr;  // valid addresses
  int checkedType = DATATYPE_DEFAULT;   // valid addresses
};

// Cuts each unit to one byte for the failure message, which is enough for the ASCII addresses used
// here.
std::string Narrow(const char16_t* text) { return std::string(text, text + std::char_traits<char16_t>::length(text)); }

// The limits follow from 10000 registers per area. A Double takes four 16-bit registers, so K9996
// ends exactly at 9999 and K9997 is refused; on the 8-bit model it takes eight, so K9992 is the
// last start. An array must fit too: K0000 [10000] fills the area, K0001 [10000] runs one past it.
TEST(SimAddresses, RegisterAndStringTable) {
  const Case cases[] = {
      {k16, u"k1", DATATYPE_DEFAULT, 0, u"K0001", DATATYPE_WORD},
      {k8, u"k1", DATATYPE_DEFAULT, 0, u"K0001", DATATYPE_BYTE},
      {k16, u"r 00 12 . 3", DATATYPE_DEFAULT, 0, u"R0012.03", DATATYPE_BOOLEAN},
      {k16, u"R0001.16", DATATYPE_DEFAULT, 5},
      {k8, u"R0001.8", DATATYPE_DEFAULT, 5},
      {k8, u"R0001.7", DATATYPE_DEFAULT, 0, u"R0001.07", DATATYPE_BOOLEAN},
      {k8, u"R9999.7", DATATYPE_BOOLEAN, 0, u"R9999.07", DATATYPE_BOOLEAN},  // a bit touches one byte
      {k16, u"R9999.15", DATATYPE_BOOLEAN, 0, u"R9999.15", DATATYPE_BOOLEAN},
      {k16, u"R0001.3", DATATYPE_WORD, 2},
      {k16, u"R0001", DATATYPE_BOOLEAN, 2},
      {k16, u"K0001", DATATYPE_DATE, 2},
      {k16, u"K0001", DATATYPE_STRING, 2},
      {k16, u"K0001", DATATYPE_BYTE, 2},
      {k16, u"K0001", DATATYPE_CHAR, 2},
      {k8, u"K0001", DATATYPE_BYTE, 0, u"K0001", DATATYPE_BYTE},
      {k16, u"K9999", DATATYPE_LONG, 5},
      {k16, u"K9998", DATATYPE_LONG, 0, u"K9998", DATATYPE_LONG},
      {k16, u"K9996", DATATYPE_DOUBLE, 0, u"K9996", DATATYPE_DOUBLE},
      {k16, u"K9997", DATATYPE_DOUBLE, 5},
      {k8, u"K9992", DATATYPE_DOUBLE, 0, u"K9992", DATATYPE_DOUBLE},
      {k8, u"K9993", DATATYPE_DOUBLE, 5},
      {k16, u"K10000", DATATYPE_WORD, 5},
      {k16, u"K0000 [10000]", DATATYPE_WORD, 0, u"K0000 [10000]", DATATYPE_WORD_ARRAY},
      {k16, u"K0001 [10000]", DATATYPE_WORD, 7},
      {k16, u"K0001 [0]", DATATYPE_WORD, 7},
      {k16, u"K0001 [99999] [99999]", DATATYPE_WORD, 7},
      {k16, u"K0000 [2147483647] [2147483647]", DATATYPE_DOUBLE, 7},  // the byte count is beyond 64 bits
      {k16, u"K0001 [1]", DATATYPE_WORD, 0, u"K0001", DATATYPE_WORD},
      {k16, u"K0001 [1] [1]", DATATYPE_WORD, 0, u"K0001", DATATYPE_WORD},
      {k16, u"K0001 [2] [3]", DATATYPE_WORD, 0, u"K0001 [2] [3]", DATATYPE_WORD_ARRAY},
      {k16, u"K0001[3]", DATATYPE_WORD, 0, u"K0001 [3]", DATATYPE_WORD_ARRAY},
      {k16, u"K0001 [3]", DATATYPE_WORD_ARRAY, 0, u"K0001 [3]", DATATYPE_WORD_ARRAY},
      {k16, u"K0001 [3]", DATATYPE_STRING, 2},
      {k16, u"K0001 [2]x", DATATYPE_WORD, 1},
      {k16, u"K0001 [2", DATATYPE_WORD, 0, u"K0001 [2]", DATATYPE_WORD_ARRAY},
      {k16, u"K0001.", DATATYPE_DEFAULT, 1},
      {k16, u"1K", DATATYPE_DEFAULT, 1},
      {k16, u"X0001", DATATYPE_DEFAULT, 1},
      {k16, u"S0999", DATATYPE_DEFAULT, 0, u"S0999", DATATYPE_STRING},
      {k16, u"s42", DATATYPE_STRING, 0, u"S0042", DATATYPE_STRING},
      {k16, u"S1000", DATATYPE_DEFAULT, 5},
      {k16, u"S0001.1", DATATYPE_DEFAULT, 1},
      {k16, u"S0001.16", DATATYPE_DEFAULT, 5},  // the bit's range comes before the area
      {k16, u"S0001 [2]", DATATYPE_DEFAULT, 8},
      {k16, u"S0001", DATATYPE_WORD, 2},
      {u"Other Device", u"K0001", DATATYPE_DEFAULT, 4},
      {u"Other Device", u"RAMP (100, 0, 10, 1)", DATATYPE_DEFAULT, 4},
      {u"16 bit device", u"K0001", DATATYPE_DEFAULT, 0, u"K0001", DATATYPE_WORD},
  };
  for (const Case& c : cases) {
    CString address(c.address);
    int type = c.type;
    // Minus one leaves the access open, and the check fills it in: 1 for registers and strings, 0
    // for functions.
    int access = -1;
    EXPECT_EQ(FormatSimAddress(c.model, address, type, access), c.code) << Narrow(c.address);
    // After a refusal only the code is compared; text, type and access carry no promise here.
    if (c.code != 0) continue;
    EXPECT_EQ(address, CString(c.canonical)) << Narrow(c.address);
    EXPECT_EQ(type, c.checkedType) << Narrow(c.address);
    EXPECT_EQ(access, 1) << Narrow(c.address);
  }
}

TEST(SimAddresses, ResultDescribesTheRegister) {
  CString address(u"r0010.05");
  int type = DATATYPE_DEFAULT;
  int access = -1;
  CSimAddress result;
  ASSERT_EQ(CheckSimAddress(k16, address, type, access, result), 0);
  EXPECT_EQ(address, CString(u"R0010.05"));  // upper-cased in place
  EXPECT_EQ(result.kind, kAreaR);
  EXPECT_EQ(result.where.number, 10);
  // Bit 5 gives the mask 1 << 5, which is 0x20.
  EXPECT_EQ(result.mask, 0x20u);

  address = u"K0002 [2] [3]";
  type = DATATYPE_LONG;
  ASSERT_EQ(CheckSimAddress(k8, address, type, access, result), 0);
  EXPECT_EQ(result.kind, kAreaK);
  // Rows times columns: 2 x 3 makes 6 elements.
  EXPECT_EQ(result.where.count, 6);
  EXPECT_EQ(result.model, kModel8Bit);
}

TEST(SimAddresses, FunctionsAreReadOnly) {
  CString address(u"RAMP (100, 0, 10, 1)");
  int type = DATATYPE_DEFAULT;
  int access = -1;
  EXPECT_EQ(FormatSimAddress(k16, address, type, access), 0);
  EXPECT_EQ(access, 0);
  EXPECT_EQ(type, DATATYPE_LONG);

  // Asking for read only is accepted, while asking for read and write gives code 3.
  access = 0;
  EXPECT_EQ(FormatSimAddress(k16, address, type, access), 0);
  access = 1;
  EXPECT_EQ(FormatSimAddress(k16, address, type, access), 3);

  // Functions are not upper-cased and take any model's Byte.
  address = u"ramp (100, 0, 10, 1)";
  // Byte is refused for K0001 on this 16-bit model with code 2, but a function accepts it.
  type = DATATYPE_BYTE;
  access = -1;
  EXPECT_EQ(FormatSimAddress(k16, address, type, access), 0);
  EXPECT_EQ(address, CString(u"RAMP (100, 0, 10, 1)"));
}

// An array type on an address without brackets falls back to its element type, here Word Array to
// Word.
TEST(SimAddresses, ArrayTypesLoseTheirOffsetFirst) {
  CString address(u"K0001");
  int type = DATATYPE_WORD_ARRAY;
  int access = -1;
  EXPECT_EQ(FormatSimAddress(k16, address, type, access), 0);
  EXPECT_EQ(type, DATATYPE_WORD);
}

// Keeps the order of the record, so an index into the texts is also the index for GetHint.
std::vector<std::u16string> HintTexts(const CModelInfo& info) {
  std::vector<std::u16string> texts;
  for (UINT i = 0; i < info.GetNumHints(); ++i) texts.emplace_back(info.GetHint(i).GetText());
  return texts;
}

// With 17 hints per area on the 16-bit model, K takes 0 to 16, R 17 to 33 and the single S hint is
// 34. The 8-bit model has 21 per area, so R starts at 21. Inserting a hint shifts every later
// index.
TEST(SimModels, RecordsAndHints) {
  EXPECT_EQ(SimModelIndex(u"16 Bit Device"), 0);
  EXPECT_EQ(SimModelIndex(u"8 BIT DEVICE"), 1);
  EXPECT_EQ(SimModelIndex(u"N/A"), -1);

  CModelInfo wide;
  ASSERT_TRUE(FillSimModelInfo(0, wide));
  EXPECT_EQ(std::u16string(wide.GetName()), u"16 Bit Device");
  EXPECT_EQ(wide.GetMinID(), 1);
  EXPECT_EQ(wide.GetMaxID(), 999);
  EXPECT_EQ(wide.GetDefID(), 1);
  EXPECT_EQ(wide.GetMaxDevices(), 999);
  const auto texts = HintTexts(wide);
  // Per area one Boolean hint and two for each of eight types; K, R, then S.
  ASSERT_EQ(texts.size(), 2u * (1 + 8 * 2) + 1);
  EXPECT_EQ(texts.front(), u"K0.0-K9999.0...K0.15-K9999.15 Boolean");
  EXPECT_EQ(texts[1], u"K0-K9999 Short");
  EXPECT_EQ(texts[2], u"K0-K9999 [r][c] Short");
  // A Long covers two 16-bit registers, so its last start is K9998 rather than K9999.
  EXPECT_EQ(texts[5], u"K0-K9998 Long");
  EXPECT_EQ(texts[16], u"K0-K9996 [r][c] Double");
  EXPECT_EQ(texts[17], u"R0.0-R9999.0...R0.15-R9999.15 Boolean");
  EXPECT_EQ(texts.back(), u"S0-S999 String");
  EXPECT_FALSE(wide.GetHint(0).IsReadWrite());
  EXPECT_FALSE(wide.GetHint(16).IsReadWrite());
  EXPECT_TRUE(wide.GetHint(17).IsReadWrite());
  EXPECT_TRUE(wide.GetHint(34).IsReadWrite());
  EXPECT_EQ(wide.GetHint(2).GetDataType(), DATATYPE_SHORT_ARRAY);

  CModelInfo narrow;
  ASSERT_TRUE(FillSimModelInfo(1, narrow));
  const auto narrowTexts = HintTexts(narrow);
  ASSERT_EQ(narrowTexts.size(), 2u * (1 + 10 * 2) + 1);
  EXPECT_EQ(narrowTexts[0], u"K0-K9999 Char");
  // On the 8-bit model two types with two hints each come before the Boolean hint, which puts it
  // at index 4.
  EXPECT_EQ(narrowTexts[4], u"K0.0-K9999.0...K0.7-K9999.7 Boolean");
  EXPECT_EQ(narrowTexts[21], u"R0-R9999 Char");
  EXPECT_EQ(narrowTexts[29], u"R0-R9998 [r][c] Word");
  EXPECT_EQ(narrowTexts[40], u"R0-R9992 Double");

  CModelInfo none;
  // Only indexes 0 and 1 name a model; the next one is refused.
  EXPECT_FALSE(FillSimModelInfo(2, none));
}

}  // namespace
}  // namespace nx::dbsim
