// The model records: names by any case, the device IDs and time-out they start with, the hints of
// each model's areas (plain, "#", arrays, a word's bits; prefixed on the PC3 and PC10G), the
// PC10G's extension ranges and banks, and the statistics as model tags.
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/models.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/contract/model_info.h"
#include "platform/text/utf.h"

namespace nx::toyopuc::eth {
namespace {

std::set<std::u16string> HintsOf(Model model, CModelInfo& info) {
  FillModelInfo(model, info);
  std::set<std::u16string> hints;
  for (UINT i = 0; i < info.GetNumHints(); ++i) hints.insert(info.GetHint(i).GetText());
  return hints;
}

TEST(ToyopucModels, NamesInAnyCase) {
  EXPECT_EQ(ModelOf(u"pc3 device"), Model::Pc3);
  EXPECT_EQ(ModelOf(u"PC2/PC2 Interchange"), Model::Pc2);
  EXPECT_EQ(ModelOf(u"PC10G DEVICE"), Model::Pc10g);
  EXPECT_EQ(ModelOf(u"PC10G"), std::nullopt);
  EXPECT_EQ(ModelAt(2), Model::Pc10g);
  EXPECT_EQ(ModelAt(3), std::nullopt);
}

TEST(ToyopucModels, EachModelHintsItsAreasAndTakesTheStatisticsAsTags) {
  struct Case {
    Model model;
    std::vector<std::u16string> present;
    std::vector<std::u16string> absent;
  };
  const Case kCases[] = {
      {Model::Pc2,
       {u"D0000-D2FFF Word", u"#D0000-#D2FFF Word", u"D0000[r][c]-D2FFF[r][c] Word", u"D0000.0-D2FFF.F Boolean",
        u"D0000H-D2FFFH Byte", u"#D0000L-#D2FFFL Byte", u"D0000-D2FFE LBCD", u"X0000-X07FF Boolean",
        u"#X0000-#X07FF Boolean", u"X0000[r][c]-X07FF[r][c] Boolean", u"X0000H-X007FH Byte", u"X0000-X007F BCD",
        u"X0000-X007E Long", u"B0000-B1FFF Short"},
       {u"EX0000-EX07FF Boolean", u"D0000H[r][c]-D2FFFH[r][c] Byte", u"U0000-U7FFF Word"}},
      {Model::Pc3,
       {u"{P1-P3}-{D0000-D2FFF} Word", u"#{P1-P3}-{D0000-D2FFF} Word", u"{P1-P3}-{D0000[r][c]-D2FFF[r][c]} Word",
        u"{P1-P3}-{D0000.0-D2FFF.F} Boolean", u"#{P1-P3}-{D0000H-D2FFFH} Byte", u"EX0000-EX07FF Boolean",
        u"#EX0000-#EX07FF Boolean", u"U0000-U7FFF Word", u"GM0000-GMFFFF Boolean", u"{P1-P3}-{B0000-B1FFF} Word"},
       {u"{P1-P3}-{P1000-P17FF} Boolean", u"JL0000-JL1FFF Word", u"U8000-UFFFF Word"}},
      {Model::Pc10g,
       {u"{P1-P3}-{P1000-P17FF} Boolean", u"#{P1-P3}-{P1000-P17FF} Boolean", u"{P1-P3}-{S1000-S13FE} DWord",
        u"{P1-P3}-{JL0000-JL1FFF} Word", u"U8000-UFFFF Word", u"U18000-U1FFFE LBCD", u"U8000.0-UFFFF.F Boolean",
        u"EB0000H-EB7FFFH Byte", u"FR1F8000[r][c]-FR1FFFFF[r][c] Word"},
       {u"{P1-P3}-{B0000-B1FFF} Word", u"#U8000-#UFFFF Word"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.model));
    CModelInfo info;
    const std::set<std::u16string> hints = HintsOf(c.model, info);
    for (const std::u16string& hint : c.present) EXPECT_TRUE(hints.contains(hint)) << text::Utf16ToUtf8(hint);
    for (const std::u16string& hint : c.absent) EXPECT_FALSE(hints.contains(hint)) << text::Utf16ToUtf8(hint);
    EXPECT_EQ(std::u16string(info.GetName()), std::u16string(ModelName(c.model)));
    EXPECT_EQ(std::u16string(info.GetDefStringID()), u"255.255.255.255[L0,S0,L1,S1,L2,S2]");
    EXPECT_EQ(info.GetIDType(), CModelInfo::IDTYPE_STRING);
    EXPECT_EQ(info.GetMaxDevices(), 1024);
    EXPECT_EQ(info.GetDefRequestTimeout(), 5000);
    ASSERT_EQ(info.GetNumTags(), 13u);
    EXPECT_EQ(std::u16string(info.GetTag(0).GetText()), u"_ChannelReadTime");
    EXPECT_EQ(info.GetTag(12).GetDataType(), DATATYPE_LONG);
  }
}

}  // namespace
}  // namespace nx::toyopuc::eth
