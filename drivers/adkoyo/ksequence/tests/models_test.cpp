/*
 * Checks the model table through its two public uses: finding a model by name, current or old, and
 * filling the server's model record with ID limits and address hints. The record tests walk the
 * model indexes from 0 to kModelCount - 1 and then pick single models whose hint texts show a
 * particular rule. Hints are compared as exact text, so a change of wording or range in the table
 * shows up here.
 */
#include "drivers/adkoyo/ksequence/models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/contract/model_info.h"

namespace nx::ksequence {
namespace {

// Fills the record anew for the model and copies its hint texts in order, so that they outlive
// `info`.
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

TEST(KSequenceModels, NamesAndOldNames) {
  // The lookup ignores case and gives -1 for an unknown name; "DL-250" is unknown because the
  // model is called "DL-250(-1)".
  EXPECT_EQ(ModelIndex(u"dl-06"), 1);
  EXPECT_EQ(ModelIndex(u"sl series"), 12);
  EXPECT_EQ(ModelIndex(u"DL-250"), -1);
  struct Rename {
    std::u16string_view old, now;
  };
  // Old names are matched without regard to case. The last two pairs come back unchanged: one is
  // already current and the other has no replacement.
  for (const Rename& r :
       {Rename{u"DL - 05", u"DL-05"}, Rename{u"dl - 06", u"DL-06"}, Rename{u"D1 - 105", u"DL-105"},
        Rename{u"D2 - 230", u"DL-230"}, Rename{u"D2 - 240", u"DL-240"}, Rename{u"d2 - 250", u"DL-250(-1)"},
        Rename{u"D2 - 260", u"DL-260"}, Rename{u"D4 - 430", u"DL-430"}, Rename{u"D4 - 440", u"DL-440"},
        Rename{u"D4 - 450", u"DL-450"}, Rename{u"DL-350", u"DL-350"}, Rename{u"D3 - 350", u"D3 - 350"}})
    EXPECT_EQ(NewModelName(r.old), r.now) << std::string(r.old.begin(), r.old.end());
}

TEST(KSequenceModels, RecordsAndHints) {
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
  // kModelCount is one past the last index and must be refused.
  EXPECT_FALSE(FillModelInfo(kModelCount, none));

  const auto dl05 = Hints(0);
  EXPECT_EQ(dl05.front(), u"X0-X377 (Octal) Boolean");
  EXPECT_FALSE(std::any_of(dl05.begin(), dl05.end(), [](const auto& t) { return t.starts_with(u"GX"); }));
  EXPECT_TRUE(Has(dl05, u"V2000-V7377 [r][c] (Octal) Word") == false);
  EXPECT_TRUE(Has(dl05, u"V1200-V7376 [r][c] (Octal) Word"));
  // A DWord takes two words, so its last start is V7376, with V7377 as its second word.
  EXPECT_TRUE(Has(dl05, u"V1200-V7376 (Octal) DWord"));
  EXPECT_TRUE(Has(dl05, u"V0:B-V177:B (Octal) BCD"));
  const auto dl240 = Hints(4);
  EXPECT_TRUE(Has(dl240, u"SP0-SP137 (Octal) Boolean"));
  EXPECT_TRUE(Has(dl240, u"SP540-SP617 (Octal) Boolean"));
  // A range of two words has no array hint.
  EXPECT_TRUE(Has(dl240, u"V41226-V41230 [r][c] (Octal) Word") == false);
  // An array range ends one word early: V41226 to V41230 is three words in octal (V41226, V41227,
  // V41230), so arrays may start at the first two.
  EXPECT_TRUE(Has(dl240, u"V41226-V41227 [r][c] (Octal) Word"));
  const auto dl105 = Hints(2);
  EXPECT_TRUE(Has(dl105, u"V41226-V41227 (Octal) Word"));
  EXPECT_FALSE(Has(dl105, u"V41226-V41226 [r][c] (Octal) Word"));
  const auto dl440 = Hints(9);
  EXPECT_TRUE(Has(dl440, u"SP320-SP617 (Octal) Boolean"));  // the check accepts up to SP717
}

}  // namespace
}  // namespace nx::ksequence
