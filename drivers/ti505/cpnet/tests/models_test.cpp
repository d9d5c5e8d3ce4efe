/*
 * Checks how device IDs become IPv4 addresses, and how model names, indexes and address hints fit
 * together. Names are first brought up to date, then looked up as an index, and the index fills
 * the model info.
 */
#include "drivers/ti505/cpnet/models.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/contract/model_info.h"
#include "drivers/kit/text/device_id.h"

namespace nx::ti505 {
namespace {

TEST(EthernetDeviceAddress, TakesFourNumbersOfAtMostThreeDigitsAndRefusesTheTwoReservedAddresses) {
  const struct {
    std::u16string_view id;
    std::u16string normal;  // empty: refused
  } kCases[] = {
      {u"010.001.002.003", u"10.1.2.3"},
      {u"  192.168.0.7  ", u"192.168.0.7"},
      {u"1.2.3.256", u""},
      {u"255.255.255.255", u""},
      {u"0.0.0.0", u""},
      {u"1.2.3", u""},
      {u"1. 2.3.4", u""},
      {u"0001.2.3.4", u""},
      {u"", u""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.id.begin(), c.id.end()));
    const auto address = EthernetDeviceAddress(c.id);
    // A refused ID comes back as an empty optional and is compared as empty text.
    EXPECT_EQ(address ? kit::FormatIpv4(*address) : u"", c.normal);
  }
}

TEST(EthernetModels, TheOldNameBecomesTheFirstModelAndEachModelHasItsHints) {
  EXPECT_EQ(NewEthernetModelName(u"ti505"), u"505-CP2572");
  EXPECT_EQ(NewEthernetModelName(u"505-CP1434-TCP"), u"505-CP1434-TCP");
  EXPECT_EQ(EthernetModelIndex(u"505-cp1434-tcp"), 1);
  // The old name has no index of its own, so it must pass through NewEthernetModelName before the
  // lookup, which ignores case.
  EXPECT_EQ(EthernetModelIndex(u"TI505"), -1);

  CModelInfo info;
  ASSERT_TRUE(FillEthernetModelInfo(1, info));
  EXPECT_EQ(std::u16string(info.GetDefStringID()), u"255.255.255.255");
  EXPECT_EQ(info.GetMaxDevices(), 2048);
  std::set<std::u16string> hints;
  // A set makes the test independent of the order of the hints.
  for (UINT i = 0; i < info.GetNumHints(); ++i) hints.insert(info.GetHint(i).GetText());
  for (const std::u16string expected :
       {u"V00001-V16777215 Word", u"V00001.2H-V16777215.250H String", u"V00001-V16777214 Float",
        u"DCP00001.01-DCP65536.16 Word", u"LCF00001.00-LCF65536.31 DWord", u"FFSTART DWord",
        u"ASPHR00001-ASPHR65536 Word"}) {
    EXPECT_TRUE(hints.contains(expected)) << std::string(expected.begin(), expected.end());
  }
  // Guards the spelling of the ASPHR hints against swapped letters.
  for (const std::u16string& hint : hints) EXPECT_FALSE(hint.starts_with(u"APSHR"));
  EXPECT_FALSE(FillEthernetModelInfo(2, info));
}

}  // namespace
}  // namespace nx::ti505
