// The ROC Plus address check over the fixture catalogue: a text's type and access from its
// parameter record, bits only where the record has them, the read-only parameter 124-0.1,
// point types and logical numbers out of range, a model of neither kind refusing every address,
// the two models and their masks, and the 220-byte block windows.
#include "drivers/honeywell_roc/common/rocplus/catalogue_check.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "drivers/honeywell_roc/common/roc/tag_fields.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"

// The text of tests/fixture_catalogue.txt.
extern const char kRocPlusFixtureCatalogueText[];

namespace nx::rocplus {
namespace {

// Narrows unit by unit, which is enough for the ASCII addresses of these tests.
std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

// Loaded at the first call and then shared by the tests. The loader's problems are dropped here,
// which is why the test below loads the text again to look at them.
const roc::PointTables& Catalogue() {
  static const roc::PointTables catalogue = roc::LoadPointTables(kRocPlusFixtureCatalogueText).tables;
  return catalogue;
}

TEST(RocPlusCatalogueCheck, TheFixtureCatalogueLoadsWhole) {
  EXPECT_TRUE(roc::LoadPointTables(kRocPlusFixtureCatalogueText).problems.empty());
}

// Type and access go in as requested and come back as resolved: DATATYPE_DEFAULT and -1 leave the
// choice to the check, other values have to agree with the record.
TEST(RocPlusCatalogueCheck, AddressesAreCheckedAgainstTheirRecords) {
  struct Case {
    const char16_t* text;
    int dataType;
    int access;
    int code;
    // The defaults serve the refused cases, which list no results.
    int typeOut = DATATYPE_DEFAULT;
    int accessOut = -1;
    int size = 0;
  };
  // The rows come in groups that differ in one point. 103-1.32 has bits 0 to 7, so :6 is a Boolean
  // and :8 is out of range, while 103-1.31 has no bits at all. 124-0.1 refuses writing, yet
  // 124-1.1 and 124-0.2 accept it, so the rule holds for that one point and parameter. 99-0.1 is a
  // DWORD of 3 bytes: the size is the record's, not the type's.
  const Case cases[] = {
      {u"91-0.3", DATATYPE_DEFAULT, -1, kAddressValid, DATATYPE_STRING, 0, 20},
      {u"91-0.3", DATATYPE_FLOAT, -1, kAddressBadDataType},
      {u"91-0.3", DATATYPE_STRING, 1, kAddressReadOnly},
      {u"91-0.2", DATATYPE_STRING, 1, kAddressValid, DATATYPE_STRING, 1, 20},
      {u"103-1.32:6", DATATYPE_DEFAULT, -1, kAddressValid, DATATYPE_BOOLEAN, 1, 1},
      {u"103-1.32:6", DATATYPE_BYTE, -1, kAddressBadDataType},
      {u"103-1.32:8", DATATYPE_DEFAULT, -1, kAddressOutOfRange},
      {u"103-1.31:0", DATATYPE_DEFAULT, -1, kAddressOutOfRange},
      {u"103-1.32", DATATYPE_DEFAULT, -1, kAddressValid, DATATYPE_BYTE, 1, 1},
      {u"124-0.1", DATATYPE_DEFAULT, 1, kAddressReadOnly},
      {u"124-0.1", DATATYPE_DEFAULT, -1, kAddressValid, DATATYPE_BYTE, 0, 1},
      {u"124-0.1", DATATYPE_BYTE, 0, kAddressValid, DATATYPE_BYTE, 0, 1},
      {u"124-1.1", DATATYPE_DEFAULT, 1, kAddressValid, DATATYPE_BYTE, 1, 1},
      {u"124-1.1", DATATYPE_DEFAULT, -1, kAddressValid, DATATYPE_BYTE, 1, 1},
      {u"124-0.2", DATATYPE_DEFAULT, 1, kAddressValid, DATATYPE_WORD, 1, 2},
      {u"90-0.0", DATATYPE_DEFAULT, -1, kAddressOutOfRange},
      {u"91-256.0", DATATYPE_DEFAULT, -1, kAddressOutOfRange},
      {u"91-255.7", DATATYPE_DEFAULT, -1, kAddressValid, DATATYPE_DWORD, 0, 4},
      {u"91-0.8", DATATYPE_DEFAULT, -1, kAddressOutOfRange},
      {u"99-0.1", DATATYPE_DEFAULT, -1, kAddressValid, DATATYPE_DWORD, 1, 3},
      {u"97-0.0", DATATYPE_DEFAULT, -1, kAddressValid, DATATYPE_BCD, 1, 2},
      {u"136-0.7", DATATYPE_DEFAULT, -1, kAddressValid, DATATYPE_DATE, 0, 4},
      {u"91-0", DATATYPE_DEFAULT, -1, kAddressOutOfRange},
      {u"91.0.0", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
  };
  for (const Case& c : cases) {
    // Both models have to give the same answer for every case.
    for (const int mask : {ModelMask(0), ModelMask(1)}) {
      // Fresh copies for each run, because the check writes its results into them.
      int type = c.dataType;
      int access = c.access;
      roc::CheckedAddress checked;
      const int code = CheckCatalogueAddress(RulesFor(Catalogue(), mask), c.text, type, access, checked);
      SCOPED_TRACE(Narrow(c.text) + " on mask " + std::to_string(mask));
      EXPECT_EQ(code, c.code);
      if (code != kAddressValid) {
        EXPECT_EQ(type, c.dataType) << "a refused address changes nothing";
        // After a refusal there are no results to compare.
        continue;
      }
      EXPECT_EQ(type, c.typeOut);
      // An accessOut of -1 would mean that the requested access comes back unchanged.
      EXPECT_EQ(access, c.accessOut == -1 ? c.access : c.accessOut);
      EXPECT_EQ(checked.size, c.size);
      EXPECT_EQ(checked.writable, c.accessOut == 1);
    }
  }
}

// The malformed and the empty text get the same code as the good ones, so the model is judged
// before the syntax.
TEST(RocPlusCatalogueCheck, ADeviceOfNeitherModelRefusesEveryAddress) {
  for (const char16_t* text : {u"91-0.3", u"90-0.0", u"91.0.0", u"", u"103-1.32:6"}) {
    int type = DATATYPE_DEFAULT;
    int access = -1;
    roc::CheckedAddress checked;
    EXPECT_EQ(CheckCatalogueAddress(RulesFor(Catalogue(), -1), text, type, access, checked), kAddressModelNotServed)
        << Narrow(text);
  }
}

// Names match without regard to case but with every character, so a space inside fails. A mask is
// one bit per model, 1 and 2; an index outside the two gives 255.
TEST(RocPlusCatalogueCheck, TwoModelsByNameWithTheirMasks) {
  EXPECT_EQ(ModelIndex(u"ROC809"), 0);
  EXPECT_EQ(ModelIndex(u"roc827"), 1);
  EXPECT_EQ(ModelIndex(u"ROC 809"), -1);
  EXPECT_EQ(ModelIndex(nullptr), -1);
  EXPECT_EQ(ModelMask(0), 1);
  EXPECT_EQ(ModelMask(1), 2);
  EXPECT_EQ(ModelMask(2), 255);
  EXPECT_EQ(ModelMask(-1), 255);
  EXPECT_EQ(std::u16string(ModelName(1)), u"ROC827");
  EXPECT_EQ(ModelName(2), nullptr);
}

// Tags of one point share a block while their end offsets fall into the same 220-byte window.
TEST(RocPlusCatalogueCheck, EndOffsets216And220FallIntoDifferentBlocks) {
  // Checks an address, places it as a tag with driver number 1 and a 220-byte window, and returns
  // the tag's block key.
  const auto keyOf = [](const char16_t* text) {
    int type = DATATYPE_DEFAULT;
    int access = -1;
    roc::CheckedAddress checked;
    const roc::AddressRules rules = RulesFor(Catalogue(), ModelMask(0));
    EXPECT_EQ(CheckCatalogueAddress(rules, text, type, access, checked), kAddressValid) << Narrow(text);
    CScanTag record;
    roc::PlaceTag(record, checked, rules, 1, 220);
    // The placed tag may start elsewhere than the checked value, but both have to end at the same
    // byte.
    EXPECT_EQ(record.offset + record.dataSize, checked.offset + checked.size);
    return record.blockKey1;
  };
  // The end offset divided by 220 gives the window: 216 / 220 is 0, 220 / 220 is 1.
  EXPECT_EQ(keyOf(u"103-2.53"), keyOf(u"103-2.0"));   // ends at 216
  EXPECT_NE(keyOf(u"103-2.54"), keyOf(u"103-2.53"));  // ends at 220
  // The same parameter of another point has a block of its own.
  EXPECT_NE(keyOf(u"103-3.0"), keyOf(u"103-2.0"));
}

}  // namespace
}  // namespace nx::rocplus
