/*
 * Checks how TagBuilder fills a tag container: it gives each tag a name unique in its group,
 * returns that name and stores the entry. The tests read the entries back by index, so they also
 * rely on the container keeping the order of the Add calls. Taken names belong to the builder, not
 * to the container, so the cases of one table share one builder and depend on their order.
 */
#include "drivers/kit/jobs/tag_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nx::kit::TagBuilder;

std::u16string NameAt(const CTagDatabaseContainer& tags, int index) {
  GeneratedTagEntry entry;
  EXPECT_TRUE(tags.GetTag(index, entry));
  return static_cast<const WCHAR*>(entry.name);
}

TEST(TagBuilder, NamesAreNumberedWithinTheirGroupWithoutCase) {
  struct Case {
    const char16_t* group;
    const char16_t* name;
    const char16_t* given;
  };
  // Each row builds on the names taken by the rows above it, so rows cannot be reordered freely. A
  // name that ends in digits is counted on from them: the second Ramp09 becomes Ramp10, not
  // Ramp091.
  const Case kCases[] = {
      {u"", u"Ramp", u"Ramp"},
      {u"", u"ramp", u"ramp1"},  // taken whatever the case
      {u"", u"Ramp", u"Ramp2"},
      {u"X", u"Ramp", u"Ramp"},   // a group and the top level do not collide
      {u"x", u"RAMP", u"RAMP1"},  // group paths compare without case too
      {u"X\\Y", u"Ramp", u"Ramp"},
      {u"", u"Ramp09", u"Ramp09"},
      {u"", u"Ramp09", u"Ramp10"},
      {u"", u"Area.Ramp7", u"Area.Ramp7"},
      {u"", u"Area.Ramp7", u"Area.Ramp8"},  // numbered after the last period
  };
  // The argument is smaller than the ten tags added, and all ten must still be there at the end.
  CTagDatabaseContainer tags(4);
  TagBuilder builder(tags);
  for (const Case& c : kCases) {
    const std::optional<CString> given = builder.Add(c.group, c.name, u"V1", u"", DATATYPE_SHORT, 100, 1);
    ASSERT_TRUE(given.has_value()) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(*given)), c.given);
  }
  ASSERT_EQ(tags.GetCount(), static_cast<int>(std::size(kCases)));
  for (int i = 0; i < tags.GetCount(); ++i) EXPECT_EQ(NameAt(tags, i), kCases[i].given);
}

TEST(TagBuilder, KeepsEveryFieldAndDropsDescriptionsWhenTheyAreNotShown) {
  CTagDatabaseContainer tags(1);
  TagBuilder shown(tags);
  GeneratedTagEntry entry;
  entry.groupPath = u"V";
  entry.name = u"Level";
  entry.address = u"V2000";
  entry.description = u"Tank \"A\", level";
  entry.dataType = DATATYPE_BCD;
  entry.scanRate = 100;
  entry.access = 1;
  entry.scaledDataType = DATATYPE_DOUBLE;
  ASSERT_TRUE(shown.Add(entry));
  TagBuilder hidden(tags, false);
  // Both builders write to the same container, so it ends up with two entries named Level in group
  // V, at indexes 0 and 1.
  ASSERT_TRUE(hidden.Add(entry)) << "a second builder knows only its own names";

  GeneratedTagEntry first;
  GeneratedTagEntry second;
  ASSERT_TRUE(tags.GetTag(0, first));
  ASSERT_TRUE(tags.GetTag(1, second));
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(first.description)), u"Tank \"A\", level");
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(second.description)), u"");
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(second.groupPath)), u"V");
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(second.address)), u"V2000");
  EXPECT_EQ(second.dataType, DATATYPE_BCD);
  EXPECT_EQ(second.scanRate, 100u);
  EXPECT_EQ(second.access, 1u);
  EXPECT_EQ(second.scaledDataType, DATATYPE_DOUBLE);
}

TEST(TagBuilder, ALongTakenNameIsShortenedToFitItsNumber) {
  CTagDatabaseContainer tags(2);
  TagBuilder builder(tags);
  // 256 characters is the longest name; adding the digit would make 257, so the last N gives way
  // and 255 of them precede the 1.
  const std::u16string full(256, u'N');
  ASSERT_TRUE(builder.Add(u"", full.c_str(), u"V1", u"", DATATYPE_SHORT, 100, 1));
  const std::optional<CString> second = builder.Add(u"", full.c_str(), u"V2", u"", DATATYPE_SHORT, 100, 1);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(*second)), std::u16string(255, u'N') + u"1");
}

}  // namespace
