// The address check over fixture tables: the grammar and its canonical form, the point types,
// parameters and bits a model has, data types, write access and the model check; the loader's
// refusal of bad lines; the hints of a model.
#include "drivers/honeywell_roc/common/roc/addresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/model_info.h"
#include "drivers/honeywell_roc/common/roc/hints.h"
#include "drivers/honeywell_roc/common/roc/tests/fixture_tables.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::roc {
namespace {

using test::FixtureRules;
using test::kFloBoss407;
using test::kRocPac;

// One table drives this test. The type and access are in/out arguments of CheckAddress: they carry
// the request in and the resolved values out. Rows with another code than kAddressValid are
// compared on that code alone, so their 0 and nullptr are fillers.
TEST(RocAddresses, CheckedOverTheTables) {
  struct Case {
    const char16_t* text;
    int model;
    int dataType;
    // -1 leaves the access to the model and 1 asks for writing, which gives kAddressReadOnly on
    // 1-0.4 because the last column of its fixture line, the write mask, is 0.
    int access;
    int code;
    int typeOut;
    const char16_t* canonical;
  };
  // Parameter 3 of point type 1 has 8 bits, so :7 passes and :8 is out of range, while the DWord
  // at 5 has none, not even :0. The limits decide by model: {3, 0x07, 18} shares no bit with
  // kRocPac (0x50), which stops at 18, but shares 0x02 with kFloBoss407 (0x42), which reaches 19.
  // {12, 0x25, 8} shares none with 0x42, so 12-0.9 is refused there although the table has it.
  const Case cases[] = {
      {u"1 - 0 . 3 : 7", kFloBoss407, DATATYPE_DEFAULT, -1, kAddressValid, DATATYPE_BOOLEAN, u"1-0.3:7"},
      {u"1-0.3:8", kFloBoss407, DATATYPE_DEFAULT, -1, kAddressOutOfRange, 0, nullptr},
      {u"1-0.5:0", kFloBoss407, DATATYPE_DEFAULT, -1, kAddressOutOfRange, 0, nullptr},
      {u"3-0.19", kRocPac, DATATYPE_DEFAULT, -1, kAddressOutOfRange, 0, nullptr},
      {u"3-0.19", kFloBoss407, DATATYPE_DEFAULT, -1, kAddressValid, DATATYPE_FLOAT, u"3-0.19"},
      {u"1-256.0", kFloBoss407, DATATYPE_DEFAULT, -1, kAddressOutOfRange, 0, nullptr},
      {u"A-0.0", kFloBoss407, DATATYPE_DEFAULT, -1, kAddressSyntaxError, 0, nullptr},
      {u"1_0.0", kFloBoss407, DATATYPE_DEFAULT, -1, kAddressSyntaxError, 0, nullptr},
      {u"1-0", kFloBoss407, DATATYPE_DEFAULT, -1, kAddressOutOfRange, 0, nullptr},
      {u"1-0.3:", kFloBoss407, DATATYPE_DEFAULT, -1, kAddressOutOfRange, 0, nullptr},
      {u"1-0.3:[1]", kFloBoss407, DATATYPE_DEFAULT, -1, kAddressSyntaxError, 0, nullptr},
      {u"12-0.8", kFloBoss407, DATATYPE_WORD, -1, kAddressBadDataType, 0, nullptr},
      {u"12-0.8", kFloBoss407, DATATYPE_DEFAULT, -1, kAddressValid, DATATYPE_DATE, u"12-0.8"},
      {u"12-0.9", kFloBoss407, DATATYPE_DEFAULT, -1, kAddressOutOfRange, 0, nullptr},
      {u"1-0.4", kFloBoss407, DATATYPE_DEFAULT, 1, kAddressReadOnly, 0, nullptr},
      {u"1-0.3:2", kFloBoss407, DATATYPE_WORD, -1, kAddressBadDataType, 0, nullptr},
      {u"1-0.13", kFloBoss407, DATATYPE_DEFAULT, 1, kAddressValid, DATATYPE_FLOAT, u"1-0.13"},
      {u"1-000.13", kFloBoss407, DATATYPE_FLOAT, -1, kAddressValid, DATATYPE_FLOAT, u"1-0.13"},
      {u"22-7.0", kFloBoss407, DATATYPE_DEFAULT, -1, kAddressValid, DATATYPE_STRING, u"22-7.0"},
      {u"39-0.1", kFloBoss407, DATATYPE_DEFAULT, -1, kAddressOutOfRange, 0, nullptr},
      {u"1-0.0", -1, DATATYPE_DEFAULT, -1, kAddressModelNotServed, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    // Copied because the call writes the resolved type and access back, and the row is const.
    int dataType = c.dataType;
    int access = c.access;
    CheckedAddress checked;
    ASSERT_EQ(CheckAddress(FixtureRules(c.model), c.text, dataType, access, checked), c.code);
    if (c.code != kAddressValid) continue;
    EXPECT_EQ(dataType, c.typeOut);
    EXPECT_EQ(CanonicalText(checked.text), c.canonical);
  }
}

// With access -1 the call fills in what the model may do: 1 for read and write, 0 for read only.
TEST(RocAddresses, AskedAccessFollowsTheModelsWriteMask) {
  struct Case {
    const char16_t* text;
    int model;
    int access;
  };
  // 12-0.8 has the write mask 0xDA. 0x42 lies wholly inside it and gives 1. 0x41 shares just 0x40
  // with it and gives 0, so one common bit is not enough to make a parameter writable.
  const Case cases[] = {{u"1-0.3", kFloBoss407, 1},
                        {u"1-0.4", kFloBoss407, 0},
                        {u"12-0.8", kFloBoss407, 1},
                        {u"12-0.8", 0x41, 0},
                        {u"21-0.0", kFloBoss407, 0}};
  for (const Case& c : cases) {
    int dataType = DATATYPE_DEFAULT;
    // Reset for each row, since a value left by the row before would count as a request.
    int access = -1;
    CheckedAddress checked;
    ASSERT_EQ(CheckAddress(FixtureRules(c.model), c.text, dataType, access, checked), kAddressValid);
    EXPECT_EQ(access, c.access);
  }
}

TEST(RocAddresses, PlacesAndSizesFollowTheOffsets) {
  int dataType = DATATYPE_DEFAULT;
  int access = -1;
  CheckedAddress checked;
  ASSERT_EQ(CheckAddress(FixtureRules(kFloBoss407), u"1-0.15", dataType, access, checked), kAddressValid);
  // Parameter 15 is the third of the nine Floats that start at parameter 13 and offset 44: 44 + 2
  // * 4 = 52.
  EXPECT_EQ(checked.offset, 52);
  EXPECT_EQ(checked.size, 4);
  // The assignment inside the call resets the type. The call before left DATATYPE_FLOAT in it,
  // which would now be a request that a String cannot meet. The access is carried over, which
  // works because these parameters are writable.
  ASSERT_EQ(CheckAddress(FixtureRules(kFloBoss407), u"1-0.11", dataType = DATATYPE_DEFAULT, access, checked),
            kAddressValid);
  EXPECT_EQ(checked.offset, 32);
  // A String has no size of its own in the table. It runs up to the next entry's offset: 42 - 32 =
  // 10.
  EXPECT_EQ(checked.size, 10);
  ASSERT_EQ(CheckAddress(FixtureRules(kFloBoss407), u"12-0.8", dataType = DATATYPE_DEFAULT, access, checked),
            kAddressValid);
  // The Date ends where parameter 9 starts, 14 - 8 = 6. That entry bounds it even though this
  // model may not address parameter 9.
  EXPECT_EQ(checked.size, 6);
}

TEST(RocPointTables, BadLinesAreRefusedWithTheirNumbersAndTheRestKept) {
  const LoadedTables loaded = LoadPointTables(
      "point 1 0xFFFF\n"
      "param 1 0 1 Float - 0 0xFFFF 0xFFFF\n"
      "param 1 1 1 Floaty - 4 0xFFFF 0xFFFF\n"
      "param 2 0 1 Float - 0 0xFFFF 0xFFFF\n"
      "point 1 0xFF\n"
      "param 1 2 1 Float 8 8 0xFFFF 0xFFFF\n"
      "param 1 3 1 Byte - 2 0xFFFF 0xFFFF\n"
      "param 1 4 1 Byte - 1 0xFFFF 0xFFFF\n"
      "point 300 0xFF\n"
      "point 5 0xFF set=7\n"
      "wrong\n"
      "point 6 0xFF name=\"open\n");
  std::vector<int> lines;
  for (const TableProblem& p : loaded.problems) lines.push_back(p.line);
  EXPECT_EQ(lines, (std::vector<int>{3, 4, 5, 6, 8, 9, 10, 11, 12}));
  const PointType* one = loaded.tables.Find(1);
  ASSERT_NE(one, nullptr);
  // The entries kept are sized by the offset that follows (the last by its type).
  const auto entries = loaded.tables.ParametersOf(*one);
  ASSERT_EQ(entries.size(), 2u);
  // 2 - 0 = 2, although a Float by itself takes four bytes: the gap between offsets wins over the
  // type.
  EXPECT_EQ(entries[0].size, 2);
  EXPECT_EQ(entries[1].size, 1);
}

// Stands in for the model info that AddAddressHints fills, and keeps the hints in the order they
// arrive, so tests can compare them by position.
class HintRecorder final : public CModelInfo {
 public:
  void AddHint(const WCHAR* text, DATATYPE type, bool writable) override { hints.push_back({text, type, writable}); }
  struct Hint {
    std::u16string text;
    DATATYPE type;
    bool writable;
    // Lets a whole hint be compared in one EXPECT_EQ and searched for with std::find.
    bool operator==(const Hint&) const = default;
  };
  std::vector<Hint> hints;
};

TEST(RocHints, OnePerEntryAndOneMoreForItsBits) {
  HintRecorder info;
  AddAddressHints(info, test::FixtureTables(), kFloBoss407);
  ASSERT_GE(info.hints.size(), 5u);
  using H = HintRecorder::Hint;
  EXPECT_EQ(info.hints[0], (H{u"1-{0-255}.0 String", DATATYPE_STRING, true}));
  // An entry that covers several parameters gets one hint with a range, here count 2 from
  // parameter 1. A single parameter is written as a plain number.
  EXPECT_EQ(info.hints[1], (H{u"1-{0-255}.{1-2} Byte", DATATYPE_BYTE, true}));
  EXPECT_EQ(info.hints[2], (H{u"1-{0-255}.3 Byte", DATATYPE_BYTE, true}));
  EXPECT_EQ(info.hints[3], (H{u"1-{0-255}.3:{0-7} Boolean", DATATYPE_BOOLEAN, true}));
  // Index 4 is the byte hint of parameter 4 itself. Its write mask is 0, so its bits are not
  // writable either.
  EXPECT_EQ(info.hints[5], (H{u"1-{0-255}.4:{0-7} Boolean", DATATYPE_BOOLEAN, false}));
  // The user-defined points that share a set give its entries under their own numbers.
  EXPECT_NE(std::find(info.hints.begin(), info.hints.end(), H{u"22-{0-255}.0 String", DATATYPE_STRING, false}),
            info.hints.end());
  // A fresh recorder, because the first one already holds hints of point type 21.
  HintRecorder none;
  AddAddressHints(none, test::FixtureTables(), 0x60);  // RegFlo: the user points are not its
  EXPECT_EQ(std::count_if(none.hints.begin(), none.hints.end(), [](const H& h) { return h.text.starts_with(u"21-"); }),
            0);
}

}  // namespace
}  // namespace nx::roc
