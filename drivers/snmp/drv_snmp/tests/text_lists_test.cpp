/*
 * Checks SplitText and RemoveFromList against literal lists, with the main weight on where empty
 * entries appear and where they do not.
 */
#include "drivers/snmp/drv_snmp/text_lists.h"

#include <gtest/gtest.h>

namespace nx::snmp {
namespace {

TEST(SnmpTextLists, SplitTextKeepsTheEmptyEntriesOfDelimiterRuns) {
  struct Case {
    std::u16string text;
    TextList entries;
  };
  const Case kCases[] = {
      {u"", {}},
      {u"a:b", {u"a", u"b"}},
      {u"a::b", {u"a", u"", u"", u"b"}},
      {u":a", {u"", u"a"}},
      {u"a:", {u"a"}},
      {u"a::", {u"a", u"", u""}},
      {u":", {u"", u""}},
      {u"RFC1213-MIB;UPS-MIB;", {u"RFC1213-MIB", u"UPS-MIB"}},
  };
  for (const Case& c : kCases) {
    // One table serves both delimiters: a row with ';' in its text is split at ';', the others at
    // ':'.
    const std::u16string_view delimiters = c.text.find(u';') != std::u16string::npos ? u";" : u":";
    EXPECT_EQ(SplitText(c.text, delimiters), c.entries) << std::string(c.text.begin(), c.text.end());
  }
  // The space before 3-5 stays, since only the delimiter characters are taken out.
  EXPECT_EQ(SplitText(u"1, 3-5,8", u","), (TextList{u"1", u" 3-5", u"8"}));
  EXPECT_EQ(SplitText(u"a;b:c", u";:"), (TextList{u"a", u"b", u"c"}));
}

TEST(SnmpTextLists, RemoveFromListTakesEveryCopyAndKeepsTheOrder) {
  TextList list{u"IF-MIB", u"UPS-MIB", u"if-mib", u"IF-MIB", u"HOST"};
  // The lower-case copy stays because the comparison is exact.
  EXPECT_EQ(RemoveFromList(list, u"IF-MIB"), u"IF-MIB");
  EXPECT_EQ(list, (TextList{u"UPS-MIB", u"if-mib", u"HOST"}));
  EXPECT_EQ(RemoveFromList(list, u"ABSENT"), u"");
  EXPECT_EQ(list, (TextList{u"UPS-MIB", u"if-mib", u"HOST"}));
}

}  // namespace
}  // namespace nx::snmp
