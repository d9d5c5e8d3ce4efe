// The channel record: defaults, setters that mirror their internal tag, copies, the driver
// and the predicates that depend on it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/tag_group.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/record_texts.h"
#include "server/model/records/tests/record_test_support.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"

namespace nx::model::records_test {
namespace {

// A serial driver that gives channels every settings tag a framework port can have.
DriverSpec SerialDriverWithAllTags() {
  DriverSpec spec;
  spec.flags = kDriverFlagRtsManual | kDriverFlagEncapsulationIdleConnect | kDriverFlagUnsolicitedListener;
  return spec;
}

CInternalTag* SettingTag(CChannel& channel, UINT nameId) {
  return FindInternalTag(channel.GetInternalGroup(CChannel::kSettingsGroup), nameId);
}

std::u16string Text(const CString& text) { return std::u16string(static_cast<const WCHAR*>(text)); }

class ChannelSettings : public ::testing::Test {
 protected:
  TestServer server;
};

TEST_F(ChannelSettings, NewChannelHasTheDefaults) {
  CChannel channel;
  _tagCOMPARAMS params;
  channel.GetCommParams(params);
  EXPECT_EQ(params.nPort, kPortNone);
  EXPECT_EQ(params.dwBaudRate, 9600u);
  EXPECT_EQ(params.nDataBits, 8);
  EXPECT_EQ(params.cParity, 'n');
  EXPECT_EQ(params.nStopBits, 1);
  EXPECT_EQ(params.dwUseModem, 0u);
  EXPECT_EQ(params.dwFlowControl, kFlowNone);
  EXPECT_EQ(params.dwReportErrors, 0u);
  EXPECT_EQ(channel.GetRTSRaise(), 10u);
  EXPECT_EQ(channel.GetRTSWait(), 10u);
  EXPECT_EQ(channel.GetRTSDrop(), 10u);
  EXPECT_EQ(channel.GetMaxConsecutiveWrites(), 10);
  EXPECT_EQ(channel.GetWriteOptimizationMethod(), WRITE_LATEST_VALUE);
  EXPECT_EQ(std::u16string(channel.GetEncapsulationIP()), u"255.255.255.255");
  EXPECT_EQ(channel.GetEncapsulationPort(), 2101);
  EXPECT_EQ(channel.GetEncapsulationProtocol(), ETHERNET_PROTOCOL_TCPIP);
  EXPECT_EQ(channel.GetEncapsulationConnectTimeout(), 3);
  DWORD address = 0;
  EXPECT_EQ(std::u16string(channel.GetNetworkAdapterInfo(&address)), Text(RecordText(kTextDefaultAdapter)));
  EXPECT_EQ(address, 0xFFFFFFFFu);
  EXPECT_EQ(channel.GetUnsolicitedEncapsulationPort(), 2101);
  EXPECT_EQ(channel.GetUnsolicitedEncapsulationProtocol(), ETHERNET_PROTOCOL_TCPIP);
  EXPECT_FALSE(channel.AreDiagnosticsEnabled());
  EXPECT_EQ(channel.GetModemLineID(), 0xFFFFFFFFu);
  EXPECT_EQ(channel.GetCustomProp(), nullptr);
  EXPECT_EQ(channel.GetDriver(), nullptr);
  EXPECT_FALSE(channel.IsStarted());
  EXPECT_FALSE(channel.IsModified());
  EXPECT_EQ(channel.GetType(), kRecordChannel);
  EXPECT_EQ(channel.GetVersion(), 12);

  // The four internal groups, in their table order.
  CTagGroupTable* groups = channel.GetInternalTagGroups();
  ASSERT_EQ(groups->GetCount(), 4);
  const UINT names[] = {kGroupModem, kGroupPhoneBook, kGroupStatistics, kGroupSystem};
  for (int index = 0; index < 4; ++index) {
    EXPECT_EQ(groups->GetAt(index), channel.GetInternalGroup(static_cast<CChannel::InternalGroup>(index)));
    EXPECT_EQ(Text(groups->GetAt(index)->GetName()), Text(InternalName(names[index])));
  }
}

// Every setter with a mirroring tag: an equal value changes nothing (not even a tag update),
// a new one is stored, shown by the tag and marks the channel modified.
TEST_F(ChannelSettings, SettersMirrorTheirTagAndMarkModifiedOnlyOnChange) {
  struct Case {
    const char* name;
    UINT tagId;
    std::function<void(CChannel&)> setCurrent;
    std::function<void(CChannel&)> setNew;
    std::function<bool(CChannel&)> stored;
    std::u16string tagText;
  };
  const Case cases[] = {
      {"RTS raise", kTagRtsRaise, [](CChannel& c) { c.SetRTSRaise(10); }, [](CChannel& c) { c.SetRTSRaise(50); },
       [](CChannel& c) { return c.GetRTSRaise() == 50; }, u"50"},
      {"RTS wait", kTagRtsWait, [](CChannel& c) { c.SetRTSWait(10); }, [](CChannel& c) { c.SetRTSWait(60); },
       [](CChannel& c) { return c.GetRTSWait() == 60; }, u"60"},
      {"RTS drop", kTagRtsDrop, [](CChannel& c) { c.SetRTSDrop(10); }, [](CChannel& c) { c.SetRTSDrop(70); },
       [](CChannel& c) { return c.GetRTSDrop() == 70; }, u"70"},
      {"consecutive writes", kTagMaxConsecutiveWrites, [](CChannel& c) { c.SetMaxConsecutiveWrites(10); },
       [](CChannel& c) { c.SetMaxConsecutiveWrites(4); }, [](CChannel& c) { return c.GetMaxConsecutiveWrites() == 4; },
       u"4"},
      {"encapsulation address", kTagEncapsulationIP, [](CChannel& c) { c.SetEncapsulationIP(u"255.255.255.255"); },
       [](CChannel& c) { c.SetEncapsulationIP(u"10.1.2.3"); },
       [](CChannel& c) { return std::u16string(c.GetEncapsulationIP()) == u"10.1.2.3"; }, u"10.1.2.3"},
      {"null encapsulation address", kTagEncapsulationIP, [](CChannel& c) { c.SetEncapsulationIP(u"255.255.255.255"); },
       [](CChannel& c) { c.SetEncapsulationIP(nullptr); },
       [](CChannel& c) { return std::u16string(c.GetEncapsulationIP()).empty(); }, u""},
      {"encapsulation port", kTagEncapsulationPort, [](CChannel& c) { c.SetEncapsulationPort(2101); },
       [](CChannel& c) { c.SetEncapsulationPort(502); }, [](CChannel& c) { return c.GetEncapsulationPort() == 502; },
       u"502"},
      {"encapsulation protocol", kTagEncapsulationProtocol,
       [](CChannel& c) { c.SetEncapsulationProtocol(ETHERNET_PROTOCOL_TCPIP); },
       [](CChannel& c) { c.SetEncapsulationProtocol(ETHERNET_PROTOCOL_UDP); },
       [](CChannel& c) { return c.GetEncapsulationProtocol() == ETHERNET_PROTOCOL_UDP; }, u"UDP"},
      {"connect timeout", kTagEncapsulationConnectTimeout, [](CChannel& c) { c.SetEncapsulationConnectTimeout(3); },
       [](CChannel& c) { c.SetEncapsulationConnectTimeout(30); },
       [](CChannel& c) { return c.GetEncapsulationConnectTimeout() == 30; }, u"30"},
      {"unsolicited port", kTagUnsolicitedPort, [](CChannel& c) { c.SetUnsolicitedEncapsulationPort(2101); },
       [](CChannel& c) { c.SetUnsolicitedEncapsulationPort(503); },
       [](CChannel& c) { return c.GetUnsolicitedEncapsulationPort() == 503; }, u"503"},
      {"unsolicited protocol", kTagUnsolicitedProtocol,
       [](CChannel& c) { c.SetUnsolicitedEncapsulationProtocol(ETHERNET_PROTOCOL_TCPIP); },
       [](CChannel& c) { c.SetUnsolicitedEncapsulationProtocol(ETHERNET_PROTOCOL_UDP); },
       [](CChannel& c) { return c.GetUnsolicitedEncapsulationProtocol() == ETHERNET_PROTOCOL_UDP; }, u"UDP"},
      {"diagnostics", kTagDiagnostics, [](CChannel& c) { c.EnableDiagnostics(false); },
       [](CChannel& c) { c.EnableDiagnostics(true); }, [](CChannel& c) { return c.AreDiagnosticsEnabled(); }, u"1"},
  };
  FixtureDriver driver(SerialDriverWithAllTags());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CChannel channel;
    channel.SetDriver(&driver.Driver());
    channel.SetModified(false);
    CInternalTag* tag = SettingTag(channel, c.tagId);
    ASSERT_NE(tag, nullptr);
    WatchingItem watcher;
    ASSERT_EQ(tag->AddClientItem(&watcher), 1);

    c.setCurrent(channel);
    EXPECT_FALSE(channel.IsModified());
    EXPECT_EQ(watcher.updates, 0);

    c.setNew(channel);
    EXPECT_TRUE(c.stored(channel));
    EXPECT_TRUE(channel.IsModified());
    EXPECT_EQ(watcher.updates, 1);
    EXPECT_EQ(TextOf(tag->GetValue()), c.tagText);
    tag->RemoveClientItem(&watcher);
  }
}

TEST_F(ChannelSettings, SetCommParamsUpdatesTheTagsOfTheChangedFieldsOnly) {
  FixtureDriver driver(SerialDriverWithAllTags());
  CChannel channel;
  channel.SetDriver(&driver.Driver());
  channel.SetModified(false);
  WatchingItem portWatcher;
  SettingTag(channel, kTagComPort)->AddClientItem(&portWatcher);

  _tagCOMPARAMS params;
  channel.GetCommParams(params);
  channel.SetCommParams(params);
  EXPECT_FALSE(channel.IsModified());

  params.dwBaudRate = 19200;
  params.cParity = 'e';
  params.dwFlowControl = kFlowRtsManual;
  params.dwReportErrors = 1;
  params.dwUseModem = 1;
  channel.SetCommParams(params);
  EXPECT_TRUE(channel.IsModified());
  _tagCOMPARAMS stored;
  channel.GetCommParams(stored);
  EXPECT_EQ(stored.dwBaudRate, 19200u);
  EXPECT_EQ(stored.cParity, 'e');
  EXPECT_EQ(stored.dwUseModem, 1u);
  EXPECT_EQ(TextOf(SettingTag(channel, kTagBaudRate)->GetValue()), u"19200");
  EXPECT_EQ(TextOf(SettingTag(channel, kTagParity)->GetValue()), u"Even");
  EXPECT_EQ(TextOf(SettingTag(channel, kTagFlowControl)->GetValue()), u"RTS Manual");
  EXPECT_EQ(TextOf(SettingTag(channel, kTagReportCommErrors)->GetValue()), u"1");
  EXPECT_EQ(portWatcher.updates, 0);
  SettingTag(channel, kTagComPort)->RemoveClientItem(&portWatcher);
}

TEST_F(ChannelSettings, AdapterNameComparesWithoutCaseButTheAddressIsAlwaysStored) {
  FixtureDriver driver(SerialDriverWithAllTags());
  CChannel channel;
  channel.SetDriver(&driver.Driver());
  channel.SetNetworkAdapterInfo(u"Intel [10.0.0.5]", 0x0500000A);
  channel.SetModified(false);

  channel.SetNetworkAdapterInfo(u"INTEL [10.0.0.5]", 0x0600000A);
  DWORD address = 0;
  EXPECT_EQ(std::u16string(channel.GetNetworkAdapterInfo(&address)), u"Intel [10.0.0.5]");
  EXPECT_EQ(address, 0x0600000Au);
  EXPECT_FALSE(channel.IsModified());
  EXPECT_EQ(TextOf(SettingTag(channel, kTagNetworkAdapter)->GetValue()), u"Intel [10.0.0.5]");
  EXPECT_NE(channel.GetNetworkAdapterInfo(nullptr), nullptr);

  channel.SetNetworkAdapterInfo(u"Other", 7);
  EXPECT_TRUE(channel.IsModified());
  EXPECT_EQ(TextOf(SettingTag(channel, kTagNetworkAdapter)->GetValue()), u"Other");
}

TEST_F(ChannelSettings, WriteOptimizationMethodMayNotChangeWhileReferenced) {
  CChannel channel;
  channel.AddRef();
  EXPECT_NO_THROW(channel.SetWriteOptimizationMethod(WRITE_LATEST_VALUE));
  try {
    channel.SetWriteOptimizationMethod(WRITE_ALL_VALUES);
    ADD_FAILURE() << "a referenced channel changed its method";
  } catch (int requested) {
    EXPECT_EQ(requested, WRITE_ALL_VALUES);
  }
  EXPECT_EQ(channel.GetWriteOptimizationMethod(), WRITE_LATEST_VALUE);
  EXPECT_FALSE(channel.IsModified());
  channel.Release();

  channel.SetWriteOptimizationMethod(WRITE_ALL_VALUES);
  EXPECT_EQ(channel.GetWriteOptimizationMethod(), WRITE_ALL_VALUES);
  EXPECT_TRUE(channel.IsModified());
}

TEST_F(ChannelSettings, EnablingDiagnosticsTwiceChangesNothing) {
  CChannel channel;
  channel.EnableDiagnostics(true);
  channel.SetModified(false);
  channel.EnableDiagnostics(true);
  EXPECT_FALSE(channel.IsModified());
  channel.EnableDiagnostics(false);
  EXPECT_FALSE(channel.AreDiagnosticsEnabled());
  EXPECT_TRUE(channel.IsModified());
}

TEST_F(ChannelSettings, CustomPropertiesChangeOwnerWithoutBeingDeleted) {
  CChannel channel;
  TestCustomProp first(nullptr, nullptr);
  channel.SetCustomProp(&first);
  EXPECT_EQ(first.GetOwner(), &channel);
  TestCustomProp second(nullptr, nullptr);
  channel.SetCustomProp(&second);
  EXPECT_EQ(first.GetOwner(), nullptr);
  EXPECT_EQ(second.GetOwner(), &channel);
  EXPECT_EQ(channel.GetCustomProp(), &second);
  EXPECT_FALSE(channel.IsModified());
  channel.SetCustomProp(nullptr);
}

TEST_F(ChannelSettings, SetDriverTakesItsNameAndDefaultSerialParameters) {
  DriverSpec spec;
  spec.defaultComParams.nPort = 2;
  spec.defaultComParams.dwBaudRate = 19200;
  spec.defaultComParams.cParity = 'E';
  spec.flags = kDriverFlagChannelProperties;
  FixtureDriver driver(spec);

  CChannel loose;
  loose.SetDriver(&driver.Driver());
  EXPECT_EQ(std::u16string(loose.GetDriverName()), u"Record Fixture");
  EXPECT_EQ(loose.GetDriver(), &driver.Driver());
  _tagCOMPARAMS params;
  loose.GetCommParams(params);
  EXPECT_EQ(params.nPort, 2);
  EXPECT_EQ(params.dwBaudRate, 19200u);
  EXPECT_EQ(params.cParity, 'E');
  EXPECT_TRUE(loose.IsModified());
  // Only a channel in a table gets the driver's channel properties.
  EXPECT_EQ(loose.GetCustomProp(), nullptr);

  TestChannelTable table;
  auto* listed = new CChannel();
  listed->SetName(u"Channel1");
  table.Add(listed);
  listed->SetDriver(&driver.Driver());
  ASSERT_EQ(driver.customPropsMade.size(), 1u);
  EXPECT_EQ(listed->GetCustomProp(), driver.customPropsMade[0]);
  EXPECT_EQ(driver.customPropsMade[0]->GetOwner(), listed);
}

TEST_F(ChannelSettings, SetDriverByNameFindsTheInstalledDriver) {
  FixtureDriver driver(DriverSpec{});
  CDriverTable drivers;
  CDriver* installed = driver.MakeDriver().release();
  drivers.Add(installed);
  server.application.drivers = &drivers;

  CChannel channel;
  channel.SetDriver(u"RECORD FIXTURE");
  EXPECT_EQ(channel.GetDriver(), installed);

  channel.SetDriver(u"No Such Driver");
  EXPECT_EQ(channel.GetDriver(), nullptr);
  EXPECT_EQ(std::u16string(channel.GetDriverName()), u"No Such Driver");
  EXPECT_EQ(channel.GetInternalGroup(CChannel::kSettingsGroup)->GetTagTable()->GetCount(), 0);
}

TEST_F(ChannelSettings, CopySharesNoPortOrModemWithItsSource) {
  DriverSpec spec = SerialDriverWithAllTags();
  spec.flags |= kDriverFlagChannelProperties;
  FixtureDriver driver(spec);
  TestChannelTable table;
  auto* source = new CChannel();
  source->SetName(u"Channel1");
  table.Add(source);
  source->SetDriver(&driver.Driver());
  _tagCOMPARAMS params;
  source->GetCommParams(params);
  params.nPort = 3;
  params.dwBaudRate = 38400;
  params.cParity = 'O';
  params.dwUseModem = 1;
  source->SetCommParams(params);
  source->SetRTSRaise(20);
  source->SetRTSWait(30);
  source->SetRTSDrop(40);
  source->SetEncapsulationIP(u"10.0.0.9");

  CChannel copy(*source);
  EXPECT_EQ(std::u16string(copy.GetName()), u"Channel1");
  EXPECT_FALSE(copy.IsModified());
  _tagCOMPARAMS copied;
  copy.GetCommParams(copied);
  EXPECT_EQ(copied.nPort, kPortNone);
  EXPECT_EQ(copied.dwUseModem, 0u);
  EXPECT_EQ(copied.dwBaudRate, 38400u);
  EXPECT_EQ(copied.cParity, 'O');
  EXPECT_EQ(copy.GetRTSRaise(), 20u);
  EXPECT_EQ(copy.GetRTSWait(), 30u);
  EXPECT_EQ(copy.GetRTSDrop(), 40u);
  EXPECT_EQ(std::u16string(copy.GetEncapsulationIP()), u"10.0.0.9");
  EXPECT_EQ(copy.GetModemLineID(), 0xFFFFFFFFu);
  EXPECT_EQ(copy.GetDriver(), &driver.Driver());

  // The copy has internal tags of its own, which show its settings.
  for (int group = 0; group < CChannel::kInternalGroupCount; ++group) {
    CTagGroup* copiedGroup = copy.GetInternalGroup(static_cast<CChannel::InternalGroup>(group));
    ASSERT_NE(copiedGroup, nullptr);
    EXPECT_NE(copiedGroup, source->GetInternalGroup(static_cast<CChannel::InternalGroup>(group)));
  }
  for (int tag = 0; tag < CChannel::kStatisticsTagCount; ++tag) {
    CInternalTag* copiedTag = copy.GetStatisticsTag(static_cast<CChannel::StatisticsTag>(tag));
    ASSERT_NE(copiedTag, nullptr);
    EXPECT_EQ(copiedTag->GetParent(), copy.GetInternalGroup(CChannel::kStatisticsGroup));
  }
  EXPECT_EQ(TextOf(SettingTag(copy, kTagComPort)->GetValue()), u"None");
  EXPECT_EQ(TextOf(SettingTag(copy, kTagBaudRate)->GetValue()), u"38400");

  // The driver copies the custom properties.
  ASSERT_EQ(driver.customPropsMade.size(), 2u);
  EXPECT_EQ(copy.GetCustomProp(), driver.customPropsMade[1]);
  EXPECT_EQ(driver.customPropsMade[1]->copiedFrom, source->GetCustomProp());
}

TEST_F(ChannelSettings, PredicatesFollowTheDriverAndThePort) {
  struct Case {
    const char* name;
    DWORD interfaceType;
    DWORD flags;
    LONG port;
    DWORD modem;
    bool serial, encapsulation, modemInUse, master, ethernet;
  };
  const Case cases[] = {
      {"COM port", kInterfaceFrameworkPort, 0, 1, 0, true, false, false, true, false},
      {"COM port on a modem", kInterfaceFrameworkPort, 0, 1, 1, true, false, true, true, false},
      {"encapsulation with the modem field set", kInterfaceFrameworkPort, 0, 101, 1, true, true, false, true, true},
      {"unsolicited listener", kInterfaceFrameworkPort, kDriverFlagSlave, 102, 0, true, true, false, false, true},
      {"Ethernet driver", kInterfaceEthernet, 0, 0, 1, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DriverSpec spec;
    spec.interfaceType = c.interfaceType;
    spec.flags = c.flags;
    FixtureDriver driver(spec);
    CChannel channel;
    channel.SetDriver(&driver.Driver());
    _tagCOMPARAMS params;
    channel.GetCommParams(params);
    params.nPort = c.port;
    params.dwUseModem = c.modem;
    channel.SetCommParams(params);
    bool encapsulation = !c.encapsulation;
    EXPECT_EQ(channel.IsSerial(&encapsulation), c.serial);
    EXPECT_EQ(encapsulation, c.encapsulation);
    EXPECT_EQ(channel.IsUsingModem(), c.modemInUse);
    EXPECT_EQ(channel.IsMaster(), c.master);
    EXPECT_EQ(channel.IsUsingEthernet(), c.ethernet);
  }
}

TEST_F(ChannelSettings, ModemConfigurationChangeMarksModified) {
  CChannel channel;
  const BYTE bytes[] = {1, 2, 3};
  CModemConfig config;
  config.SetConfig(4, sizeof bytes, bytes);
  channel.SetModemConfig(config);
  EXPECT_TRUE(channel.IsModified());
  EXPECT_EQ(channel.GetModemConfig().GetLineID(), 4u);
  channel.SetModified(false);
  channel.SetModemConfig(config);
  EXPECT_FALSE(channel.IsModified());
}

}  // namespace
}  // namespace nx::model::records_test
