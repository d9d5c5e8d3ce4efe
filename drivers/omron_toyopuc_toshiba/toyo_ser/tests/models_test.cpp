// The model record: its IDs, the hints of bit and word areas with their "#" forms, and the
// statistics tags' hints.
#include "drivers/omron_toyopuc_toshiba/toyo_ser/models.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/contract/model_info.h"

namespace nx::toyopuc::serial {
namespace {

// Covers the limits of the IDs and samples the hints. The ranges follow the type: X has 0x800
// bits, so 0x80 words, ending at X007F for a Word and one earlier for a DWord, which needs two.
TEST(ToyopucSerialModels, OneModelOfOctalStationsWithItsHints) {
  CModelInfo info;
  FillModelInfo(info);
  EXPECT_EQ(std::u16string(info.GetName()), u"PC2 Series");
  EXPECT_EQ(info.GetMaxID(), 31);
  EXPECT_EQ(info.GetMaxDevices(), 32);
  // A set, so the order of the hints does not matter; the count at the end is taken from the
  // record itself.
  std::set<std::u16string> hints;
  for (UINT i = 0; i < info.GetNumHints(); ++i) hints.insert(info.GetHint(i).GetText());
  for (const char16_t* hint : {u"X0000-X07FF Boolean", u"#X0000-#X07FF Boolean", u"X0000-X007F Byte",
                               u"X0000-X007F Word", u"X0000-X007E DWord", u"D0000-D2FFF BCD", u"#D0000-#D2FFE LBCD",
                               u"B0000-B1FFE Long", u"_DeviceTimeouts Long", u"_ChannelReadTime Long"}) {
    EXPECT_TRUE(hints.contains(hint)) << std::string(hint, hint + std::char_traits<char16_t>::length(hint));
  }
  EXPECT_FALSE(hints.contains(u"D0000-D2FFF Boolean")) << "no Boolean in a word area";
  // Nine bit areas with eight types and five word areas with seven, each in two forms, plus 13
  // statistics: 144 + 70 + 13 = 227.
  EXPECT_EQ(info.GetNumHints(), 9u * 2 * 8 + 5u * 2 * 7 + 13u);
}

}  // namespace
}  // namespace nx::toyopuc::serial
