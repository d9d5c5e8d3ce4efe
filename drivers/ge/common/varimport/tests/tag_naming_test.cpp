#include "drivers/ge/common/varimport/tag_naming.h"

#include <gtest/gtest.h>

namespace {

using namespace nx::ge::varimport;

TEST(GeTagNaming, SanitizedNames) {
  const std::pair<std::u16string_view, std::u16string_view> kCases[] = {
      {u"_Start-Stop", u"U_StartM_Stop"},
      {u"Flow%", u"FlowP_"},
      {u"A.B", u"AU_B"},
      {u"a+b@c<d>e=f", u"aPL_bA_cL_dG_eE_f"},
      {u"$x#y", u"D_xPD_y"},
      {u"G\\_x", u"G\\U_x"},
      {u"G\\#x", u"G\\PD_x"},
      {u"", u""},
  };
  for (const auto& [name, sanitized] : kCases) EXPECT_EQ(SanitizeTagName(name), sanitized);
}

TEST(GeTagNaming, StructureGroupsAndLimits) {
  EXPECT_EQ(StructureGroupPath(u"Motor[2].Speed"), u"Motor\\Motor[2]");
  EXPECT_EQ(StructureGroupPath(u"A.B.C"), u"A\\B");
  EXPECT_EQ(StructureGroupPath(u"_V.x"), u"U_V");
  EXPECT_EQ(LimitGroupPath(u"1\\2\\3\\4\\5\\6\\7\\8\\9"), u"1\\2\\3\\4\\5\\6\\7_8_9");
  EXPECT_EQ(LimitGroupPath(std::u16string(300, u'g')).size(), 256u);
  EXPECT_EQ(LastPart(u"A.B.C"), u"C");
  EXPECT_EQ(LastPart(u"ABC"), u"ABC");
}

}  // namespace
