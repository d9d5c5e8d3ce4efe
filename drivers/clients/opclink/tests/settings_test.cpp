#include "drivers/clients/opclink/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/tables/file_string.h"
#include "common/xml/xml_file.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"

namespace nx::opclink {
namespace {

using nx::kit::test::LoadDeviceXml;

std::vector<BYTE> Saved(CCustomProp& prop) {
  CMemFile file;
  EXPECT_EQ(prop.Save(&file), 1);
  return file.Detach();
}

void Load(CCustomProp& prop, std::vector<BYTE> bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  ASSERT_EQ(prop.Load(&file), 1);
  EXPECT_EQ(file.GetPosition(), bytes.size());
}

TEST(OpcLinkSettings, AbsentXmlElementsTakeTheirDefaults) {
  COpcChannelProp channel(nullptr, nullptr);
  ChannelSettings s;
  s.progId = u"Nx.Server.1";
  s.connectionType = 4;
  s.connectionRetryIntervalS = 60;
  channel.Set(s);
  LoadDeviceXml(channel, u"<Connection><IntegrityPollInterval>9</IntegrityPollInterval></Connection>");
  EXPECT_EQ(channel.Get().progId, CString(u""));
  EXPECT_EQ(channel.Get().connectionType, 21u);
  EXPECT_EQ(channel.Get().connectionRetryIntervalS, 5u);
  EXPECT_EQ(channel.Get().integrityPollIntervalS, 9u);
  LoadDeviceXml(channel, u"<OPCServer><ProgID>A.B</ProgID><ConnectionType>1</ConnectionType></OPCServer>");
  EXPECT_EQ(channel.Get().progId, CString(u"A.B"));
  EXPECT_EQ(channel.Get().connectionType, 1u);
  EXPECT_EQ(channel.Get().integrityPollIntervalS, 5u);

  COpcDeviceProp device(nullptr, nullptr);
  LoadDeviceXml(device,
                u"<OPCGroup><Name>G</Name><Deadband>2.5</Deadband><UpdateMode>x</UpdateMode></OPCGroup>"
                u"<Watchdog><Enabled>1</Enabled><ItemID>W</ItemID></Watchdog>");
  const DeviceSettings d = device.Get();
  EXPECT_EQ(d.name, CString(u"G"));
  EXPECT_EQ(d.deadband, 2.5f);
  EXPECT_EQ(d.updateMode, 0u) << "unreadable";
  EXPECT_EQ(d.updateRateMs, 50u);
  EXPECT_EQ(d.languageId, 1033u);
  EXPECT_EQ(d.maxItemsPerRead, 512u);
  EXPECT_EQ(d.readTimeoutMs, 1000u);
  EXPECT_TRUE(d.watchdogEnabled);
  EXPECT_EQ(d.watchdogItemId, CString(u"W"));
  EXPECT_EQ(d.watchdogPeriods, 3u);
}

TEST(OpcLinkSettings, TheDeviceRecordHoldsItsFieldsInOrder) {
  COpcDeviceProp device(nullptr, nullptr);
  DeviceSettings s;
  s.name = u"G";
  s.updateMode = 1;
  s.updateRateMs = 250;
  s.deadband = 1.5f;
  s.watchdogItemId = u"W";
  s.watchdogEnabled = true;
  s.watchdogPeriods = 4;
  device.Set(s);
  const std::vector<BYTE> bytes = Saved(device);
  // After the base part: the name, eight numbers, the watchdog's item ID, switch and periods.
  CMemFile expected;
  WriteFileString(&expected, CString(u"G"));
  const float deadband = 1.5f;
  DWORD deadbandBits = 0;
  std::memcpy(&deadbandBits, &deadband, 4);
  for (DWORD v : {1u, 250u, deadbandBits, 1033u, 512u, 512u, 1000u, 1000u}) expected.Write(&v, 4);
  WriteFileString(&expected, CString(u"W"));
  for (DWORD v : {1u, 4u}) expected.Write(&v, 4);
  const std::vector<BYTE> tail = expected.Detach();
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(std::vector<BYTE>(bytes.end() - static_cast<std::ptrdiff_t>(tail.size()), bytes.end()), tail);

  COpcDeviceProp loaded(nullptr, nullptr);
  Load(loaded, bytes);
  EXPECT_EQ(loaded.Get().deadband, 1.5f);
  EXPECT_EQ(loaded.Get().watchdogPeriods, 4u);
}

TEST(OpcLinkSettings, ARecordLoadedWhileTheChannelIsInUseChangesNothing) {
  nx::kit::test::ModelDevice owner(u"OPC DA");
  COpcChannelProp prop(&owner, nullptr);
  ChannelSettings s;
  s.progId = u"Running.1";
  prop.Set(s);
  COpcChannelProp other(nullptr, nullptr);
  s.progId = u"Other.1";
  s.remoteMachineName = u"PC1";
  s.connectionRetryIntervalS = 30;
  other.Set(s);
  owner.AddRef();
  Load(prop, Saved(other));
  EXPECT_EQ(prop.Get().progId, CString(u"Running.1"));
  EXPECT_EQ(prop.Get().remoteMachineName, CString(u""));
  EXPECT_EQ(prop.Get().connectionRetryIntervalS, 5u);
  EXPECT_FALSE(prop.Set(s)) << "refused while in use";
  owner.Release();
  Load(prop, Saved(other));
  EXPECT_EQ(prop.Get().progId, CString(u"Other.1"));
}

TEST(OpcLinkSettings, ACopyOfADeviceHasItsOwnImportList) {
  COpcDeviceProp source(nullptr, nullptr);
  source.AddImportItem({u"T1", u"a.b", 5, 1, u"", true});
  source.AddImportItem({u"T2", u"A.B", 6, 0, u"", true});  // the same item ID in another case
  source.SetImportPending(true);
  ASSERT_EQ(source.ImportItems().size(), 1u);
  COpcDeviceProp copy(nullptr, &source);
  EXPECT_TRUE(copy.IsImportPending());
  ASSERT_EQ(copy.ImportItems().size(), 1u);
  EXPECT_EQ(copy.ImportItems()[0].tagName, CString(u"T2"));
  source.ClearImportItems();
  EXPECT_EQ(copy.ImportItems().size(), 1u);
}

TEST(OpcLinkSettings, TheSummariesGiveEverySettingOnALineOfItsOwn) {
  COpcChannelProp channel(nullptr, nullptr);
  ChannelSettings server = channel.Get();
  server.progId = u"Vendor.Server.1";
  server.remoteMachineName = u"PC1";
  server.connectionType = kContextLocal;
  server.connectionRetryIntervalS = 60;
  channel.Set(server);
  CString text(u"Channel");
  channel.GetSettingsText(text);
  EXPECT_EQ(text, CString(u"Channel\r\nProg ID: Vendor.Server.1\r\nMachine name: PC1\r\nConnection type: Local\r\n"
                          u"\r\nRetry failed connection every 60 seconds\r\nCheck server status every 5 seconds\r\n"));
  // A connection type without a name shows none.
  server.connectionType = 2;
  channel.Set(server);
  text.Empty();
  channel.GetSettingsText(text);
  EXPECT_NE(text.Find(u"Connection type: \r\n"), -1);

  COpcDeviceProp device(nullptr, nullptr);
  DeviceSettings group = device.Get();
  group.name = u"Line1";
  group.updateMode = kModePoll;
  group.deadband = 2.5f;
  group.watchdogItemId = u"Beat";
  device.Set(group);
  text.Empty();
  device.GetSettingsText(text);
  EXPECT_EQ(text, CString(u"\r\nGroup name: Line1\r\nUpdate mode: Poll\r\nUpdate rate (ms): 50\r\n"
                          u"Deadband: 2.500000\r\nLanguage ID: 1033\r\n\r\nMax items per read: 512\r\n"
                          u"Max items per write: 512\r\nRead timeout (ms): 1000\r\nWrite timeout (ms): 1000\r\n"
                          u"\r\nWatchdog enabled: No\r\nWatchdog item ID: Beat\r\n"
                          u"Watchdog timeout (updates): 3\r\n"));
}

}  // namespace
}  // namespace nx::opclink
