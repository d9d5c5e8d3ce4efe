/*
 * Checks how the DDE settings travel between the object and the [DDE] section of an INI file, and
 * how shares behave without network DDE. The list and the file come from SettingsTest. Registering
 * an object loads it at once, and Load reads the file again, so a test either writes the file
 * before one of these calls or expects the defaults.
 */
#include "server/dde/dde_settings.h"

#include <gtest/gtest.h>

#include "server/dde/net_dde_shares.h"
#include "server/runtime/settings/tests/settings_test_support.h"

namespace {

using nx::dde::CDdeSettings;
using nx::dde::CNetDdeShares;
using nx::settings::test::SettingsTest;

class DdeSettingsTest : public SettingsTest {
 protected:
  CDdeSettings settings{u"nexdde"};
};

TEST_F(DdeSettingsTest, MissingKeysLoadTheDefaults) {
  list.Register(&settings);
  EXPECT_EQ(settings.serviceName, CString(u"nexdde"));
  EXPECT_TRUE(settings.enabled);
  EXPECT_FALSE(settings.useNetDde);
  EXPECT_TRUE(settings.packedAllowed);
  EXPECT_TRUE(settings.textAllowed);
  EXPECT_TRUE(settings.xlTableAllowed);
  EXPECT_EQ(settings.clientUpdateMs, 100u);
  EXPECT_EQ(settings.requestTimeoutMs, 15000u);
}

TEST_F(DdeSettingsTest, ValuesOutOfRangeLoadTheDefaults) {
  struct Case {
    const char* ini;
    const char16_t* serviceName;
    DWORD clientUpdateMs;
    DWORD requestTimeoutMs;
  };
  // Each value is judged by itself, at the edges of its range: names of 32 characters pass and 33
  // do not, updates pass at 20 and 60000 but not at 10 or 60001, time outs pass at 1000 and 30000
  // but not at 999 or 60000.
  const Case cases[] = {
      {"Service Name=Plant\nClient Update (ms)=20\nRequest Timeout (ms)=30000\n", u"Plant", 20, 30000},
      {"Service Name=\nClient Update (ms)=10\nRequest Timeout (ms)=60000\n", u"nexdde", 100, 15000},
      {"Service Name=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456\nClient Update (ms)=60001\nRequest Timeout (ms)=999\n",
       u"nexdde", 100, 15000},
      {"Service Name=ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\nClient Update (ms)=60000\nRequest Timeout (ms)=1000\n",
       u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 60000, 1000},
      {"Service Name=NexHost\nClient Update (ms)=-5\n", u"nexdde", 100, 15000},
  };
  // Set before the loads, which compare names with it regardless of case: NexHost gives way to the
  // default name.
  settings.reservedServiceName = u"nexhost";
  list.Register(&settings);
  for (const Case& c : cases) {
    WriteIni(std::string("[DDE]\n") + c.ini);
    // The same object is loaded for every case, so a bad value must bring back the default and not
    // leave the previous one. After the first case, an update of 10 gives 100, not 20.
    settings.Load();
    EXPECT_EQ(settings.serviceName, CString(c.serviceName)) << c.ini;
    EXPECT_EQ(settings.clientUpdateMs, c.clientUpdateMs) << c.ini;
    EXPECT_EQ(settings.requestTimeoutMs, c.requestTimeoutMs) << c.ini;
  }
}

TEST_F(DdeSettingsTest, SaveWritesEveryKeyAndLoadReadsThemBack) {
  list.Register(&settings);
  // All values differ from the defaults, so a key that was not saved or not read would show up
  // below.
  settings.serviceName = u"Plant";
  settings.enabled = false;
  settings.useNetDde = true;
  settings.packedAllowed = false;
  settings.textAllowed = false;
  settings.xlTableAllowed = false;
  settings.clientUpdateMs = 250;
  settings.requestTimeoutMs = 2000;
  settings.Save();
  EXPECT_NE(ReadIni().find("Service Name=Plant"), std::string::npos);
  EXPECT_NE(ReadIni().find("Use NET DDE=1"), std::string::npos);

  CDdeSettings loaded{u"nexdde"};
  list.Register(&loaded);
  EXPECT_EQ(loaded.serviceName, CString(u"Plant"));
  EXPECT_FALSE(loaded.enabled);
  EXPECT_TRUE(loaded.useNetDde);
  EXPECT_FALSE(loaded.packedAllowed);
  EXPECT_FALSE(loaded.textAllowed);
  EXPECT_FALSE(loaded.xlTableAllowed);
  EXPECT_EQ(loaded.clientUpdateMs, 250u);
  EXPECT_EQ(loaded.requestTimeoutMs, 2000u);

  CDdeSettings copy{u"other"};
  copy.CopyFrom(loaded);
  EXPECT_EQ(copy.serviceName, CString(u"Plant"));
  // CopyFrom takes over the values but not the default name, which stays the one given to the
  // constructor.
  EXPECT_EQ(copy.GetDefaultServiceName(), CString(u"other"));
  EXPECT_EQ(copy.requestTimeoutMs, 2000u);
}

TEST(NetDdeSharesTest, AShareNameIsTheTopicsFirst127CharactersAndADollar) {
  const CString longTopic(std::u16string(200, u'x').c_str());
  // The dollar comes on top of the 127 characters, so 200 characters shrink to 128.
  EXPECT_EQ(CNetDdeShares::ShareNameOf(longTopic), CString((std::u16string(127, u'x') + u"$").c_str()));
  EXPECT_EQ(CNetDdeShares::ShareNameOf(u"Line1"), CString(u"Line1$"));
}

TEST(NetDdeSharesTest, WithoutNetworkDdeNoShareCanBeMade) {
  CNetDdeShares shares;
  EXPECT_FALSE(shares.Prepare(1));
  EXPECT_FALSE(shares.EnsureNetDdeRunning());
  EXPECT_FALSE(shares.AddShare(u"nexdde", u"_ddedata"));
  // Deleting reports success even though no share was ever made, unlike the three calls above.
  EXPECT_TRUE(shares.DeleteShare(u"_ddedata"));
}

}  // namespace
