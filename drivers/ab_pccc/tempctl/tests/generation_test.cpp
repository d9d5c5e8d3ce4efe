// Tag generation per model: the parameters the model has, then its status bits, every tag at
// 100 ms in its parameter's group.
#include "drivers/ab_pccc/tempctl/generation.h"

#include <gtest/gtest.h>

#include "drivers/ab_pccc/tempctl/parameters.h"

namespace nx::tempctl {
namespace {

GeneratedTagEntry At(const CTagDatabaseContainer& tags, int index) {
  GeneratedTagEntry entry;
  EXPECT_TRUE(tags.GetTag(index, entry));
  return entry;
}

TEST(TempctlGeneration, ATc16EnhancedGetsItsParametersAndStatusBits) {
  CTagDatabaseContainer tags(16);
  ASSERT_TRUE(GenerateTags(kModelTc16Enhanced, tags));
  std::size_t lacking = 0;
  for (const Parameter& parameter : Parameters()) lacking += HasModel(parameter.models, kModelTc16Enhanced) ? 0 : 1;
  constexpr std::size_t kEnhancedStatusBits = 26;
  ASSERT_EQ(static_cast<std::size_t>(tags.GetCount()), 149 - lacking + kEnhancedStatusBits);
  for (int i = 0; i < tags.GetCount(); ++i) EXPECT_EQ(At(tags, i).scanRate, kGeneratedScanRateMs);

  const GeneratedTagEntry first = At(tags, 0);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(first.name)), u"Process_Value");
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(first.address)), u"C0:0000");
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(first.groupPath)), u"Operation");
  EXPECT_EQ(first.dataType, DATATYPE_FLOAT);
  EXPECT_EQ(first.access, 0u);
  const GeneratedTagEntry runStop = At(tags, tags.GetCount() - 6);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(runStop.name)), u"Run_Stop");
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(runStop.address)), u"C0:0001/24");
  EXPECT_EQ(runStop.dataType, DATATYPE_BOOLEAN);
}

TEST(TempctlGeneration, ServicesSitInTheirNestedGroup) {
  CTagDatabaseContainer tags(16);
  ASSERT_TRUE(GenerateTags(kModelTc32, tags));
  bool found = false;
  for (int i = 0; i < tags.GetCount(); ++i) {
    const GeneratedTagEntry entry = At(tags, i);
    if (std::u16string(static_cast<const WCHAR*>(entry.address)) != u"SV:0006") continue;
    found = true;
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(entry.groupPath)), u"Operation\\Services");
    EXPECT_EQ(entry.access, 1u);
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace nx::tempctl
