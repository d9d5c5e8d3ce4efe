/*
 * Checks the address parser and the model record without loading the driver module. A table of
 * addresses, each with a requested type, goes through FormatMemAddress, which rewrites the
 * address, type and access in place. Accepted rows are compared with the expected results,
 * rejected rows by their code alone.
 */
#include "drivers/dbsim/memtags/addresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "drivers/dbsim/memtags/models.h"

namespace nx::memtags {
namespace {

// One row: the input, the expected return code and, for code 0, the rewritten address and resolved
// type. Rows that expect an error leave the last two at their defaults.
struct Case {
  const char16_t* address;
  int type;
  int code;
  const char16_t* canonical = nullptr;
  int checkedType = DATATYPE_DEFAULT;
};

// Used for failure messages only; the addresses in the table are ASCII, so narrowing each
// character loses nothing.
std::string Narrow(const char16_t* text) { return std::string(text, text + std::char_traits<char16_t>::length(text)); }

TEST(MemAddresses, DataAndStringTable) {
  // The limits follow from one byte per register. A Word at D9999 would need D10000, and a Double
  // fits at D9992 (up to D9999) but not at D9993. Ten Words from D9990 need 20 bytes and fail,
  // while ten Bytes end exactly at D9999.
  const Case cases[] = {
      {u"d100", DATATYPE_DEFAULT, 0, u"D0100", DATATYPE_WORD},
      {u"D9999", DATATYPE_BYTE, 0, u"D9999", DATATYPE_BYTE},
      {u"D9999", DATATYPE_CHAR, 0, u"D9999", DATATYPE_CHAR},
      {u"D9999", DATATYPE_WORD, 5},
      {u"D9999.7", DATATYPE_DEFAULT, 0, u"D9999.07", DATATYPE_BOOLEAN},
      {u"D0001.8", DATATYPE_DEFAULT, 5},
      {u"D0001.3", DATATYPE_WORD, 2},
      {u"D0001", DATATYPE_BOOLEAN, 2},
      {u"D0001", DATATYPE_DATE, 2},
      {u"D10000", DATATYPE_BYTE, 5},
      {u"D9992", DATATYPE_DOUBLE, 0, u"D9992", DATATYPE_DOUBLE},
      {u"D9993", DATATYPE_DOUBLE, 5},
      {u"D0001 [2] [3]", DATATYPE_LONG, 0, u"D0001 [2] [3]", DATATYPE_LONG_ARRAY},
      {u"D9990 [10]", DATATYPE_WORD, 7},
      {u"D9990 [10]", DATATYPE_BYTE, 0, u"D9990 [10]", DATATYPE_BYTE_ARRAY},
      {u"D0000 [1] [1]", DATATYPE_WORD, 0, u"D0000", DATATYPE_WORD},
      {u"S0999", DATATYPE_DEFAULT, 0, u"S0999", DATATYPE_STRING},
      {u"S1000", DATATYPE_DEFAULT, 5},
      {u"S0001 [2]", DATATYPE_STRING, 8},
      {u"K0001", DATATYPE_DEFAULT, 1},
      {u"R0001", DATATYPE_DEFAULT, 1},
      {u"RAMP (100, 0, 10, 1)", DATATYPE_DEFAULT, 1},  // no value functions here
      {u"D(1)", DATATYPE_DEFAULT, 1},
  };
  for (const Case& c : cases) {
    CString address(c.address);
    int type = c.type;
    // Starts at a value other than the expected 1, so the check below proves that the call set it.
    int access = -1;
    EXPECT_EQ(FormatMemAddress(u"N/A", address, type, access), c.code) << Narrow(c.address);
    if (c.code != 0) continue;
    EXPECT_EQ(address, CString(c.canonical)) << Narrow(c.address);
    EXPECT_EQ(type, c.checkedType) << Narrow(c.address);
    EXPECT_EQ(access, 1);
  }
  CString address(u"D0001");
  int type = DATATYPE_DEFAULT;
  int access = -1;
  EXPECT_EQ(FormatMemAddress(u"16 Bit Device", address, type, access), 4);
}

TEST(MemModels, RecordAndHints) {
  EXPECT_EQ(MemModelIndex(u"n/a"), 0);
  EXPECT_EQ(MemModelIndex(u"8 Bit Device"), -1);
  CModelInfo info;
  ASSERT_TRUE(FillMemModelInfo(0, info));
  EXPECT_EQ(std::u16string(info.GetName()), u"N/A");
  EXPECT_EQ(info.GetMaxID(), 999);
  std::vector<std::u16string> texts;
  for (UINT i = 0; i < info.GetNumHints(); ++i) {
    texts.emplace_back(info.GetHint(i).GetText());
    EXPECT_TRUE(info.GetHint(i).IsReadWrite());
  }
  // 1 + 20 + 1 makes 22 hints, so the S hint is the last one, at index 21.
  ASSERT_EQ(texts.size(), 1u + 10 * 2 + 1);
  EXPECT_EQ(texts[0], u"D0-D9999 Char");
  EXPECT_EQ(texts[4], u"D0.0-D9999.0...D0.7-D9999.7 Boolean");
  // The upper end shrinks with the size of the type: 2 bytes end at D9998, 4 at D9996 and 8 at
  // D9992.
  EXPECT_EQ(texts[7], u"D0-D9998 Word");
  EXPECT_EQ(texts[9], u"D0-D9996 Long");
  EXPECT_EQ(texts[19], u"D0-D9992 Double");
  EXPECT_EQ(texts[21], u"S0-S999 String");
  EXPECT_FALSE(FillMemModelInfo(1, info));
}

}  // namespace
}  // namespace nx::memtags
