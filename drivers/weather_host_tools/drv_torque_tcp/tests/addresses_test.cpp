/*
 * These tests pin the tag table, the address parser and the hint list of the torque driver against
 * each other. Address text goes through CheckTagAddress, which returns a code and, when valid,
 * fills a TorqueAddress and settles the data type and access in place; NormalAddress then turns
 * the result back into text. The table supplies what the parser needs for each tag, so a new or
 * reordered tag can change the expectations in more than one test. No state is shared between the
 * tests.
 */
#include "drivers/weather_host_tools/drv_torque_tcp/addresses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "drivers/vallib_3/driver_hooks.h"

namespace nx::torque {
namespace {

// The size and the two end entries pin the order of the table cheaply: a tag added, dropped or
// moved at either end fails here. TagIndex finds entries by name, so the other checks don't depend
// on positions.
TEST(TorqueTagTable, HoldsTheTagsOfEveryGroupInOrder) {
  EXPECT_EQ(kTagTable.size(), 145u);
  EXPECT_EQ(kTagTable.front().name, "PSN_COUNT");
  EXPECT_EQ(kTagTable.back().name, "AD_BATCH");
  EXPECT_EQ(KindOf(kTagTable[TagIndex("LTR_TORQUE_VALUE")].group), GroupKind::Subscription);
  EXPECT_EQ(KindOf(kTagTable[TagIndex("TOOL_ENABLE")].group), GroupKind::Command);
  EXPECT_FALSE(kTagTable[TagIndex("TOOL_ENABLE")].readable);
  // A tag that can be neither read nor written would be unreachable for a client, so every entry
  // needs at least one of the two flags. TOOL_ENABLE passes through its writable flag alone.
  for (const TagEntry& entry : kTagTable) EXPECT_TRUE(entry.readable || entry.writable) << entry.name;
}

TEST(TorqueAddress, ChecksCodesAndNormalForms) {
  struct Case {
    std::u16string text;
    int dataType;
    int access;
    int code;
    std::u16string normal;  // when valid
    // Compared for valid cases only, so the refused cases can leave it at its default.
    int typeAfter = DATATYPE_DEFAULT;
  };
  // The cases sit in pairs around each limit. Prefix 15 passes and 16 fails; bit 31 of
  // LTR_TERR_STATUS passes and 32 fails. Spaces are dropped, even inside a name, but lower case is
  // refused. PSN_ID needs a position or an array size: "PSN_ID.5" becomes a Word, "PSN_ID[5]" a
  // Word array, and plain "PSN_ID" is out of range. The very long number after MID_ID must come
  // out as out of range instead of wrapping round to a small valid one.
  const Case cases[] = {
      {u"ltr_id", DATATYPE_DEFAULT, -1, kAddressSyntaxError, u""},
      {u" LTR _ ID ", DATATYPE_DEFAULT, -1, kAddressValid, u"LTR_ID", DATATYPE_DWORD},
      {u"3:LTR_TORQUE_VALUE", DATATYPE_DEFAULT, -1, kAddressValid, u"3:LTR_TORQUE_VALUE", DATATYPE_FLOAT},
      {u"15:LTR_TORQUE_VALUE", DATATYPE_FLOAT, -1, kAddressValid, u"15:LTR_TORQUE_VALUE", DATATYPE_FLOAT},
      {u"16:LTR_TORQUE_VALUE", DATATYPE_DEFAULT, -1, kAddressOutOfRange, u""},
      {u"x:LTR_ID", DATATYPE_DEFAULT, -1, kAddressSyntaxError, u""},
      {u":LTR_ID", DATATYPE_DEFAULT, -1, kAddressSyntaxError, u""},
      {u"PSN_ID", DATATYPE_DEFAULT, -1, kAddressOutOfRange, u""},
      {u"PSN_ID.5", DATATYPE_DEFAULT, -1, kAddressValid, u"PSN_ID.5", DATATYPE_WORD},
      {u"PSN_ID.", DATATYPE_DEFAULT, -1, kAddressOutOfRange, u""},
      {u"PSN_ID[5]", DATATYPE_DEFAULT, -1, kAddressValid, u"PSN_ID[5]", DATATYPE_WORD_ARRAY},
      {u"PSN_ID[5]", DATATYPE_SHORT_ARRAY, -1, kAddressValid, u"PSN_ID[5]", DATATYPE_SHORT_ARRAY},
      {u"PSN_ID[1000]", DATATYPE_DEFAULT, -1, kAddressBadArraySize, u""},
      {u"PSN_ID[]", DATATYPE_DEFAULT, -1, kAddressBadArraySize, u""},
      {u"PSN_ID[5", DATATYPE_DEFAULT, -1, kAddressSyntaxError, u""},
      {u"PSN_ID[5]x", DATATYPE_DEFAULT, -1, kAddressSyntaxError, u""},
      {u"PSET_NUMBER[2]", DATATYPE_DEFAULT, -1, kAddressNoArrays, u""},
      {u"LTR_TERR_STATUS.31", DATATYPE_DEFAULT, -1, kAddressValid, u"LTR_TERR_STATUS.31", DATATYPE_BOOLEAN},
      {u"LTR_TERR_STATUS.32", DATATYPE_DEFAULT, -1, kAddressOutOfRange, u""},
      {u"LTR_STRAT_OPT.15", DATATYPE_DEFAULT, -1, kAddressValid, u"LTR_STRAT_OPT.15", DATATYPE_BOOLEAN},
      {u"OTR_STROPT.16", DATATYPE_DEFAULT, -1, kAddressOutOfRange, u""},
      {u"LTR_TORQUE_VALUE.1", DATATYPE_DEFAULT, -1, kAddressOutOfRange, u""},
      {u"MID_ID.4", DATATYPE_DEFAULT, -1, kAddressValid, u"MID_ID.4", DATATYPE_STRING},
      {u"MID_ID.0", DATATYPE_DEFAULT, -1, kAddressOutOfRange, u""},
      {u"MID_ID.99999999999999", DATATYPE_DEFAULT, -1, kAddressOutOfRange, u""},
      {u"LTR_ANGLE_VALUE", DATATYPE_LONG, -1, kAddressValid, u"LTR_ANGLE_VALUE", DATATYPE_LONG},
      {u"LTR_ANGLE_VALUE", DATATYPE_WORD, -1, kAddressBadDataType, u""},
      {u"LTR_ANGLE_VALUE", DATATYPE_FLOAT, -1, kAddressBadDataType, u""},
      {u"LTR_JOB", DATATYPE_SHORT, -1, kAddressValid, u"LTR_JOB", DATATYPE_SHORT},
      {u"LTR_TORQUE_VALUE", DATATYPE_DEFAULT, kAccessReadWrite, kAddressReadOnly, u""},
      {u"AM_MODE", DATATYPE_DEFAULT, -1, kAddressValid, u"AM_MODE", DATATYPE_BOOLEAN},
      {u"LTR_TORQUE_VALUE_AND_MORE_THAN_31", DATATYPE_DEFAULT, -1, kAddressSyntaxError, u""},
  };
  for (const Case& c : cases) {
    // CheckTagAddress may change type and access in place, so it gets copies and the case keeps
    // its inputs.
    int dataType = c.dataType;
    int access = c.access;
    TorqueAddress address;
    // Narrowing each UTF-16 unit to a char works for the label because the texts are plain ASCII.
    const std::string label(c.text.begin(), c.text.end());
    ASSERT_EQ(CheckTagAddress(c.text, dataType, access, address), c.code) << label;
    if (c.code != kAddressValid) continue;
    EXPECT_EQ(NormalAddress(address), c.normal) << label;
    EXPECT_EQ(dataType, c.typeAfter) << label;
  }
}

// With the choice left to the driver, the check writes the access it picked back into its
// argument. TOOL_ENABLE comes out as read/write although its table entry isn't readable.
TEST(TorqueAddress, DefaultAccessFollowsTheTable) {
  struct Case {
    const char16_t* text;
    int access;
  };
  for (const Case& c : {Case{u"TOOL_ENABLE", kAccessReadWrite}, Case{u"LTR_TORQUE_VALUE", kAccessReadOnly},
                        Case{u"LTR_ID", kAccessReadWrite}}) {
    int dataType = DATATYPE_DEFAULT;
    int access = kAccessDriverChooses;
    TorqueAddress address;
    ASSERT_EQ(CheckTagAddress(c.text, dataType, access, address), kAddressValid);
    EXPECT_EQ(access, c.access);
  }
}

TEST(TorqueAddress, HintsNameEveryTagButFour) {
  const auto hints = AddressHints();
  std::set<std::u16string> names;
  // Cutting at the first dot, space or bracket leaves the bare tag: "PSN_ID.1 - PSN_ID.999 Word"
  // gives PSN_ID. The set then folds the several hints of one tag into one name.
  for (const AddressHint& hint : hints) names.insert(hint.text.substr(0, hint.text.find_first_of(u". [")));
  // The 145 tags of the table less the four hidden ones below.
  EXPECT_EQ(names.size(), 141u);
  for (const char16_t* hidden : {u"AM_MODE", u"AM_NEWDATA", u"AD_SETTING", u"AD_BATCH"}) {
    EXPECT_EQ(names.count(hidden), 0u);
  }
  const auto has = [&](const std::u16string& text) {
    return std::any_of(hints.begin(), hints.end(), [&](const AddressHint& h) { return h.text == text; });
  };
  // One tag gets separate hints for each data type and for its element and array forms, which is
  // why whole texts are compared here.
  EXPECT_TRUE(has(u"PSN_ID.1 - PSN_ID.999 Word"));
  EXPECT_TRUE(has(u"PSN_ID.1 - PSN_ID.999 Short"));
  EXPECT_TRUE(has(u"PSN_ID[1] - PSN_ID[999] Short"));
  EXPECT_TRUE(has(u"LTR_TERR_STATUS.0 - LTR_TERR_STATUS.31 Boolean"));
  EXPECT_TRUE(has(u"MID_TYPE.1 - MID_TYPE.4 Short"));
  EXPECT_TRUE(has(u"LTR_ID Long"));
  EXPECT_TRUE(has(u"TOOL_ENABLE Boolean"));
}

}  // namespace
}  // namespace nx::torque
