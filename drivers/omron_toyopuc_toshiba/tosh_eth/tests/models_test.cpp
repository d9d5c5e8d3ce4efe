// The model records: names in any case, the IDs and devices of each, and the hints of each
// model's registers with their read-only ones.
#include "drivers/omron_toyopuc_toshiba/tosh_eth/models.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/contract/model_info.h"
#include "platform/text/utf.h"

namespace nx::toshiba::eth {
namespace {

// Fills the caller's record and maps each hint's text to whether it is writable. Two hints with
// the same text would leave one entry, the later one's.
std::map<std::string, bool> HintsOf(std::size_t model, CModelInfo& info) {
  FillModelInfo(model, info);
  std::map<std::string, bool> hints;
  for (UINT i = 0; i < info.GetNumHints(); ++i) {
    hints[text::Utf16ToUtf8(static_cast<const WCHAR*>(info.GetHint(i).GetText()))] = info.GetHint(i).IsReadWrite();
  }
  return hints;
}

// ModelOf gives the index that ModelAt and FillModelInfo take: 0 is T2, 1 is T3, 3 is S3. There
// are four models, so 4 is past the end.
TEST(ToshibaEthernetModels, NamesIdsAndDevices) {
  EXPECT_EQ(ModelOf(u"t3"), 1u);
  EXPECT_EQ(ModelOf(u"S3"), 3u);
  EXPECT_FALSE(ModelOf(u"T1"));
  EXPECT_FALSE(ModelAt(4));
  CModelInfo t2;
  FillModelInfo(0, t2);
  EXPECT_EQ(t2.GetIDType(), CModelInfo::IDTYPE_STRING);
  // The default ID is one that DeviceAddressOf refuses, so a new device needs an address of its
  // own.
  EXPECT_EQ(std::u16string(t2.GetDefStringID()), u"255.255.255.255");
  EXPECT_EQ(t2.GetMaxDevices(), 32);
  CModelInfo s3;
  FillModelInfo(3, s3);
  EXPECT_EQ(s3.GetMaxDevices(), 64);
}

TEST(ToshibaEthernetModels, HintsOfEachModel) {
  CModelInfo t3;
  const auto hints = HintsOf(1, t3);
  // The flag is true for a writable hint. Two-register types end one register early: a Long in D
  // stops at 8190 because it also takes 8191, and a Float in DW stops at 998.
  const std::pair<const char*, bool> kPresent[] = {
      {"C0-511 Word", true},
      {"C.0-511 Boolean", false},
      {"D0-8190 Long", true},
      {"D0-8191.64H String", true},
      {"X0 0...0 F-X511 0...511 F Boolean", true},
      {"I0 0...0 F-I511 0...511 F Boolean", false},
      {"DW[0]-[998] Float", true},
      {"SW0-255 Word", true},
  };
  for (const auto& [hint, writable] : kPresent) {
    SCOPED_TRACE(hint);
    ASSERT_TRUE(hints.contains(hint));
    EXPECT_EQ(hints.at(hint), writable);
  }
  // A register that the model lacks must give no hint, not one with the range 0-0.
  EXPECT_FALSE(hints.contains("ZW0-0 Word"));
  CModelInfo s2;
  const auto sHints = HintsOf(2, s2);
  EXPECT_TRUE(sHints.contains("D[0].B[0]- D[4095].B[F] Boolean"));
  EXPECT_FALSE(sHints.at("D[0].B[0]- D[4095].B[F] Boolean"));
  EXPECT_FALSE(sHints.contains("F0-0 Word"));
}

}  // namespace
}  // namespace nx::toshiba::eth
