/*
 * Checks the model helpers as plain function calls, with no driver module loaded and no PLC
 * simulated. Device IDs go through CheckDeviceId and back to text through DeviceIdText, so the
 * table shows both what each model accepts and how it is normalised. The other tests pin the model
 * names, the limits given by FillModelInfo and the twelve-hour clock.
 */
#include "drivers/mitsubishi/mel_eth/models.h"

#include <gtest/gtest.h>

#include <string>

#include "common/contract/model_info.h"

namespace nx::mitsubishi::mel_eth {
namespace {

// Model indexes as the helpers take them; the names test ties kQ and kFx to what ModelIndexOf
// returns.
constexpr int kA = 0;
constexpr int kQ = 1;
constexpr int kFx = 2;

TEST(MelEthModels, DeviceIdsByModel) {
  struct Case {
    int model;
    const char16_t* id;
    const char16_t* canonical;  // nullptr: refused
  } cases[] = {
      {kA, u"192.168.001.010:05", u"192.168.1.10:5"},
      {kA, u"192.168.1.10:65", nullptr},
      {kA, u"192.168.1.10:255", u"192.168.1.10:255"},
      {kA, u"  192.168.1.10:64  ", u"192.168.1.10:64"},
      {kQ, u"10.0.0.1:N2:3", u"10.0.0.1:N2:3"},
      {kQ, u"10.0.0.1:n2:3", u"10.0.0.1:N2:3"},
      {kA, u"10.0.0.1:N2:3", nullptr},
      {kQ, u"10.0.0.1:3", u"10.0.0.1:3"},
      {kFx, u"10.0.0.1:16", nullptr},
      {kFx, u"10.0.0.1:15", u"10.0.0.1:15"},
      {kQ, u"255.255.255.255:1", nullptr},
      {kQ, u"0.0.0.0:1", nullptr},
      {kQ, u"10.0.0.256:1", nullptr},
      {kQ, u"10.0.0.1:N256:1", nullptr},
      {kQ, u"10.0.0.1", nullptr},
      {kQ, u"10.0.0.1:1x", nullptr},
      {kQ, u"10.0.0.1:0001", u"10.0.0.1:1"},
  };
  for (const Case& c : cases) {
    // Copying each char16_t into a char works because the IDs in the table are all ASCII.
    SCOPED_TRACE(std::string(c.id, c.id + std::char_traits<char16_t>::length(c.id)));
    const auto id = CheckDeviceId(c.model, c.id);
    // Stops the whole table on a mismatch, so the dereference below is reached only with a value.
    ASSERT_EQ(id.has_value(), c.canonical != nullptr);
    if (id) {
      EXPECT_EQ(DeviceIdText(*id), c.canonical);
    }
  }
}

TEST(MelEthModels, NamesAndOldNames) {
  EXPECT_EQ(ModelIndexOf(u"q series"), kQ);
  EXPECT_EQ(ModelIndexOf(u"FX3U"), kFx);
  // An old driver name is not a model name; NewModelName has to translate it first.
  EXPECT_EQ(ModelIndexOf(u"Mitsubishi Ethernet"), -1);
  EXPECT_EQ(NewModelName(u"Mitsubishi Q Series Ethernet"), u"Q Series");
  EXPECT_EQ(NewModelName(u"Mitsubishi Ethernet"), u"A Series");
  EXPECT_EQ(NewModelName(u"Something Else"), u"Something Else");
  // The address in this default is one the table above refuses for a Q device.
  EXPECT_EQ(std::u16string(DefaultIdOf(kQ)), u"255.255.255.255:N<Net Number>:<PC Number>");
}

TEST(MelEthModels, ModelInformation) {
  CModelInfo q;
  ASSERT_TRUE(FillModelInfo(kQ, q));
  EXPECT_EQ(std::u16string(q.GetName()), u"Q Series");
  EXPECT_EQ(q.GetIDType(), CModelInfo::IDTYPE_STRING);
  EXPECT_EQ(q.GetMaxDevices(), 255);
  EXPECT_EQ(q.GetMinRequestTimeout(), 50);
  EXPECT_EQ(q.GetMaxRequestTimeout(), 9999);
  EXPECT_EQ(q.GetDefRequestTimeout(), 250);
  EXPECT_EQ(q.GetMaxConnectTimeout(), 60);
  CModelInfo a;
  ASSERT_TRUE(FillModelInfo(kA, a));
  // The A series lacks the Q series' own devices (SM to Z).
  EXPECT_LT(a.GetNumHints(), q.GetNumHints());
  // Index 3 is one past kFx.
  CModelInfo none;
  EXPECT_FALSE(FillModelInfo(3, none));
}

TEST(MelEthModels, SummaryTimeOnATwelveHourClock) {
  EXPECT_EQ(TwelveHourTime(13, 5), u"01:05 PM");
  // Hours 0 and 12 both show as 12, and only AM or PM tells them apart.
  EXPECT_EQ(TwelveHourTime(0, 30), u"12:30 AM");
  EXPECT_EQ(TwelveHourTime(12, 0), u"12:00 PM");
  EXPECT_EQ(TwelveHourTime(11, 59), u"11:59 AM");
}

}  // namespace
}  // namespace nx::mitsubishi::mel_eth
