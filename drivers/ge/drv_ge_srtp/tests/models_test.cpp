/*
 * Checks the GE Ethernet model table through its two functions: the index found for a model's
 * name, and the CModelInfo filled for an index with its ID type, default ID, limits, hints and
 * tags. PACSystems at 14 stands for the models with symbolic variables, the 9030-311 at 0 for a
 * model without them.
 */
#include "drivers/ge/drv_ge_srtp/models.h"

#include <gtest/gtest.h>

#include <string>

#include "common/contract/model_info.h"

namespace nx::ge::srtp {
namespace {

bool HasHint(const CModelInfo& info, std::u16string_view text) {
  for (UINT i = 0; i < info.GetNumHints(); ++i) {
    if (std::u16string_view(info.GetHint(i).GetText()) == text) return true;
  }
  return false;
}

TEST(GeEthernetModels, TheListAndWhatEachModelTells) {
  EXPECT_EQ(GeEthernetModelIndex(u"9030 - 311"), 0);
  EXPECT_EQ(GeEthernetModelIndex(u"versamax"), 15);
  EXPECT_EQ(GeEthernetModelIndex(u"Series Six"), -1);

  CModelInfo pac;
  ASSERT_TRUE(FillGeEthernetModelInfo(14, pac));
  EXPECT_EQ(std::u16string_view(pac.GetName()), u"PACSystems");
  EXPECT_EQ(pac.GetIDType(), CModelInfo::IDTYPE_STRING);
  EXPECT_EQ(std::u16string_view(pac.GetDefStringID()), u"255.255.255.255");
  EXPECT_EQ(pac.GetMaxDevices(), 1024);
  EXPECT_EQ(pac.GetDefRequestTimeout(), 1000);
  EXPECT_EQ(pac.GetMaxConnectTimeout(), 60);
  EXPECT_TRUE(HasHint(pac, u"!<Symbolic Variable Name> Word"));
  EXPECT_TRUE(HasHint(pac, u"W1-W65534 Word"));
  EXPECT_EQ(pac.GetNumTags(), 27u);

  CModelInfo small;
  ASSERT_TRUE(FillGeEthernetModelInfo(0, small));
  EXPECT_FALSE(HasHint(small, u"!<Symbolic Variable Name> Word"));
  EXPECT_TRUE(HasHint(small, u"R1-R512 Word"));
  // Versamax at 15 is the last entry, so 16 is the first index refused.
  EXPECT_FALSE(FillGeEthernetModelInfo(16, small));
}

}  // namespace
}  // namespace nx::ge::srtp
