/*
 * Runs tables of inputs through the name and type conversions of the import. Each row gives one
 * input and the exact result, with std::nullopt standing for a name refused rather than shortened.
 * The first test covers single names, the second whole branch paths, which put the same group
 * names together into levels, and the third the type filter's entries in both directions.
 */
#include "drivers/clients/opclink/import_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/variant.h"

namespace nx::opclink {
namespace {

// Copies unit by unit without converting, which is enough for the ASCII texts traced here.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(OpcLinkImportNames, BrowseNamesBecomeTagAndGroupNames) {
  struct Case {
    std::u16string browse;
    std::optional<std::u16string> tag;
    std::optional<std::u16string> group;
  };
  // 256 characters is the longest name accepted; one more x in the last row gives no name at all.
  const std::u16string longest(256, u'x');
  for (const Case& c : {
           Case{u"A.B", u"A_B", u"A_B"},
           Case{u"say \"hi\"", u"say _hi_", u"say _hi_"},
           Case{u"Left\\Right", u"Left\\Right", u"Left_Right"},
           Case{u"_hidden", u"0hidden", u"0hidden"},
           Case{u"._", u"0_", u"0_"},  // the period first becomes the leading underscore
           Case{u"", u"", u""},
           Case{longest, longest, longest},
           Case{longest + u"x", std::nullopt, std::nullopt},
       }) {
    // Twenty characters keep the trace of the 256-character rows readable.
    SCOPED_TRACE(Narrow(c.browse.substr(0, 20)));
    EXPECT_EQ(SanitizeTagName(c.browse), c.tag);
    EXPECT_EQ(SanitizeGroupName(c.browse), c.group);
  }
}

TEST(OpcLinkImportNames, BranchPathsBecomeAtMostEightGroupLevels) {
  const std::u16string longest(256, u'x');
  // 253 characters plus the three of "_L9" make exactly 256, so the joined eighth level just fits.
  const std::u16string nearly(253, u'x');
  struct Case {
    const char* name;
    std::vector<std::u16string> path;  // root first
    std::optional<std::u16string> group;
  };
  for (const Case& c : {
           Case{"the root alone", {u"Vendor.Server.1"}, u""},
           Case{"three levels", {u"Vendor.Server.1", u"Plant", u"Line.1", u"Pump\\A"}, u"Plant\\Line_1\\Pump_A"},
           Case{"eight levels",
                {u"Root", u"L1", u"L2", u"L3", u"L4", u"L5", u"L6", u"L7", u"L8"},
                u"L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8"},
           Case{"nine levels and more",
                {u"Root", u"L1", u"L2", u"L3", u"L4", u"L5", u"L6", u"L7", u"L8", u"L9", u"_L10"},
                u"L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8_L9_0L10"},
           Case{"a name too long", {u"Root", u"L1", longest + u"x"}, std::nullopt},
           Case{"a joined level too long",
                {u"Root", u"L1", u"L2", u"L3", u"L4", u"L5", u"L6", u"L7", longest, u"L9"},
                std::nullopt},
           Case{"a joined level at the cap",
                {u"Root", u"L1", u"L2", u"L3", u"L4", u"L5", u"L6", u"L7", nearly, u"L9"},
                u"L1\\L2\\L3\\L4\\L5\\L6\\L7\\" + nearly + u"_L9"},
       }) {
    SCOPED_TRACE(c.name);
    // The first element is the root and gives no level, so a path of the root alone becomes an
    // empty group.
    EXPECT_EQ(BuildGroupPath(c.path), c.group);
  }
}

TEST(OpcLinkImportNames, FilterEntriesNameTheirDataTypes) {
  struct Case {
    const char16_t* name;
    VARTYPE type;
  };
  for (const Case& c : {Case{u"Native", VT_EMPTY}, Case{u"Boolean", VT_BOOL}, Case{u"Byte", VT_UI1},
                        Case{u"Char", VT_I1}, Case{u"Word", VT_UI2}, Case{u"Short", VT_I2}, Case{u"DWord", VT_UI4},
                        Case{u"Long", VT_I4}, Case{u"Float", VT_R4}, Case{u"Double", VT_R8}, Case{u"String", VT_BSTR},
                        Case{u"Date", VT_DATE}, Case{u"Word Array", static_cast<VARTYPE>(VT_UI2 | VT_ARRAY)},
                        Case{u"String Array", static_cast<VARTYPE>(8200)}}) {
    SCOPED_TRACE(Narrow(c.name));
    EXPECT_EQ(FilterNameToVarType(c.name), c.type);
    // The round trip needs one spelling per type. 8200 is VT_ARRAY (8192) plus VT_BSTR (8).
    EXPECT_EQ(VarTypeToFilterName(c.type), c.name);
  }
  EXPECT_EQ(FilterNameToVarType(u"float"), VT_R4) << "any case";
  EXPECT_EQ(FilterNameToVarType(u"Unknown"), VT_EMPTY);
  EXPECT_EQ(FilterNameToVarType(u" Array"), VT_EMPTY);
  // A type without an entry falls back to the name that stands for VT_EMPTY.
  EXPECT_EQ(VarTypeToFilterName(VT_CY), u"Native");
}

}  // namespace
}  // namespace nx::opclink
