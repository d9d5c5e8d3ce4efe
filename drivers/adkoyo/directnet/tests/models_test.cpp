#include "drivers/adkoyo/directnet/models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/contract/model_info.h"

namespace nx::directnet {
namespace {

std::vector<std::u16string> Hints(int model) {
  CModelInfo info;
  EXPECT_TRUE(FillModelInfo(model, info));
  std::vector<std::u16string> texts;
  for (UINT i = 0; i < info.GetNumHints(); ++i) texts.emplace_back(info.GetHint(i).GetText());
  return texts;
}

bool Has(const std::vector<std::u16string>& texts, std::u16string_view text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool AnyStartsWith(const std::vector<std::u16string>& texts, std::u16string_view prefix) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::u16string& t) { return t.starts_with(prefix); });
}

TEST(DirectNetModels, NamesAndTheOldDl250Name) {
  EXPECT_EQ(ModelIndex(u"dl-06"), kDl06);
  EXPECT_EQ(ModelIndex(u"DL-250"), -1);
  EXPECT_EQ(ModelIndex(u"DL-250(-1)"), kDl250);
  EXPECT_EQ(NewModelName(u"dl-250"), u"DL-250(-1)");
  EXPECT_EQ(NewModelName(u"DL-250(-1)"), u"DL-250(-1)");
  EXPECT_EQ(NewModelName(u"DL-05"), u"DL-05");
}

TEST(DirectNetModels, RecordsAndHints) {
  for (int model = 0; model < kModelCount; ++model) {
    CModelInfo info;
    ASSERT_TRUE(FillModelInfo(model, info));
    EXPECT_EQ(std::u16string(info.GetName()), kModelNames[static_cast<std::size_t>(model)]);
    EXPECT_EQ(info.GetMinID(), 1);
    EXPECT_EQ(info.GetMaxID(), 90);
    EXPECT_EQ(info.GetDefID(), 1);
    EXPECT_EQ(info.GetMaxDevices(), 90);
  }
  CModelInfo none;
  EXPECT_FALSE(FillModelInfo(kModelCount, none));

  const auto dl330 = Hints(kDl330);
  EXPECT_TRUE(Has(dl330, u"C0160-C0373 (octal) Boolean"));
  EXPECT_TRUE(Has(dl330, u"SR400-SR577 (octal) Boolean"));
  EXPECT_TRUE(Has(dl330, u"IO0700-IO0767 (octal) Boolean"));
  EXPECT_TRUE(Has(dl330, u"R77 (octal) Byte"));
  for (const auto prefix : {u"X", u"Y", u"S0", u"T0", u"GX", u"GY", u"V"}) EXPECT_FALSE(AnyStartsWith(dl330, prefix));

  const auto dl06 = Hints(kDl06);
  EXPECT_EQ(dl06.front(), u"X0000-X0777 (octal) Boolean");
  EXPECT_TRUE(Has(dl06, u"V40400-V40437 (octal) Word"));
  EXPECT_TRUE(Has(dl06, u"V40400-V40437 [r][c] (octal) Word"));
  EXPECT_TRUE(Has(dl06, u"V40400.0-V40437.0...V40400.15-V40437.15 (octal) Word"));
  EXPECT_TRUE(Has(dl06, u"V40400-V40436 (octal) DWord"));
  EXPECT_TRUE(Has(dl06, u"V40400.0-V40436.0...V40400.31-V40436.31 (octal) DWord"));
  EXPECT_TRUE(Has(dl06, u"V41000-V41016 (octal) Float"));  // one word below 41017
  EXPECT_FALSE(AnyStartsWith(dl06, u"R"));
  const auto dl440 = Hints(kDl440);
  EXPECT_TRUE(Has(dl440, u"V41215-V41227 (octal) LBCD"));  // 41230 less a word, in octal
}

}  // namespace
}  // namespace nx::directnet
