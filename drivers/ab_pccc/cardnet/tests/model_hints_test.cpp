// The address-help texts of the three models: their forms, and every first and last address
// they name passes the address check with the hint's data type.
#include "drivers/ab_pccc/cardnet/model_hints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drivers/ab_pccc/cardnet/addresses.h"
#include "drivers/ab_pccc/cardnet/models.h"

namespace nx::cardnet {
namespace {

bool Has(const std::vector<AddressHint>& hints, const std::u16string& text) {
  return std::any_of(hints.begin(), hints.end(), [&](const AddressHint& h) { return h.text == text; });
}

TEST(ModelHints, TextsNameTheModelsFiles) {
  const std::vector<AddressHint> slc = ModelHints(kModelSlcFixed);
  const std::vector<AddressHint> plc5 = ModelHints(kModelPlc5);
  EXPECT_TRUE(Has(plc5, u"I:0-I:277 (octal) Word"));
  EXPECT_TRUE(Has(plc5, u"O/0-O/5777 (octal) Boolean"));
  EXPECT_TRUE(Has(slc, u"N7:0-N7:999 Word"));
  EXPECT_TRUE(Has(slc, u"N7:0-N7:998 Long"));
  EXPECT_TRUE(Has(plc5, u"N7:0-N7:1999 Word"));
  EXPECT_TRUE(Has(slc, u"B3/0-B3/15999 Boolean"));
  EXPECT_TRUE(Has(slc, u"T4:0.ACC-T4:999.ACC Word"));
  EXPECT_TRUE(Has(slc, u"A9:0/1-A999:999/236 String"));
  EXPECT_TRUE(Has(plc5, u"ST3:0-ST999:999 String"));
  EXPECT_TRUE(Has(plc5, u"PD3:0.SP-PD999:999.SP Float"));
  EXPECT_FALSE(Has(slc, u"PD3:0.SP-PD999:999.SP Float"));
  EXPECT_TRUE(ModelHints(3).empty());
  const auto dn = std::find_if(slc.begin(), slc.end(),
                               [](const AddressHint& h) { return h.text.find(u".DN") != std::u16string::npos; });
  ASSERT_NE(dn, slc.end());
  EXPECT_FALSE(dn->readWrite);
}

TEST(ModelHints, EveryNamedAddressIsValid) {
  pccc::SlcSlotTable slots{};
  for (pccc::SlcSlot& slot : slots) slot = {pccc::kGenericModule, 200, 200};
  for (int model = 0; model < kModelCount; ++model) {
    for (const AddressHint& hint : ModelHints(model)) {
      const std::u16string& text = hint.text;
      if (text.find(u"...") != std::u16string::npos || text.find(u"[r]") != std::u16string::npos) continue;
      if (model == kModelSlcFixed && (text[0] == u'I' || text[0] == u'O')) continue;  // slot texts on every SLC
      const std::size_t dash = text.find(u'-');
      const std::size_t blank = text.find(u' ', dash);
      std::vector<std::u16string> addresses{text.substr(0, dash)};
      // The A file's string text gives the longest length with the last start, which no
      // single address holds at once.
      if (text[0] != u'A' || hint.type != DATATYPE_STRING) addresses.push_back(text.substr(dash + 1, blank - dash - 1));
      for (const std::u16string& address : addresses) {
        int type = hint.type;
        int writable = hint.readWrite ? 1 : 0;
        pccc::PcccTableAddress out;
        EXPECT_EQ(CheckCardAddress(address, CardAddressDevice{model, 230, slots}, type, writable, out),
                  pccc::AddressCode::Valid)
            << model << " " << std::string(text.begin(), text.end());
      }
    }
  }
}

}  // namespace
}  // namespace nx::cardnet
