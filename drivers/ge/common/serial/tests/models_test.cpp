#include "drivers/ge/common/serial/models.h"

#include <gtest/gtest.h>

#include <string>

#include "common/contract/model_info.h"

namespace nx::ge {
namespace {

bool HasHint(const CModelInfo& info, std::u16string_view text) {
  for (UINT i = 0; i < info.GetNumHints(); ++i) {
    if (std::u16string_view(info.GetHint(i).GetText()) == text) return true;
  }
  return false;
}

TEST(GeSerialModels, TheListAndWhatEachModelTells) {
  EXPECT_EQ(GeSerialModelIndex(u"GE Micro"), 0);
  EXPECT_EQ(GeSerialModelIndex(u"ge open"), 13);
  EXPECT_EQ(GeSerialModelIndex(u"PACSystems"), -1);

  const CModelInfo defaults;
  CModelInfo info;
  ASSERT_TRUE(FillGeSerialModelInfo(1, info));
  EXPECT_EQ(std::u16string_view(info.GetName()), u"9030 - 311");
  EXPECT_EQ(info.GetIDType(), CModelInfo::IDTYPE_STRING);
  EXPECT_EQ(info.GetMaxDevices(), 128);
  EXPECT_EQ(info.GetDefRequestTimeout(), defaults.GetDefRequestTimeout());
  EXPECT_TRUE(HasHint(info, u"R1-R512 Word"));
  EXPECT_TRUE(HasHint(info, u"SC1-SC32 Boolean"));
  EXPECT_FALSE(HasHint(info, u"R1.0-R512.0...R1.15-R512.15 Boolean"));
  EXPECT_EQ(info.GetNumTags(), 0u);
  EXPECT_FALSE(FillGeSerialModelInfo(14, info));
  EXPECT_FALSE(FillGeSerialModelInfo(-1, info));
}

}  // namespace
}  // namespace nx::ge
