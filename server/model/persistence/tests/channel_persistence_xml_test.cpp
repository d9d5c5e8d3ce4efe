// The channel's XML element: connection elements by interface type and port, defaults,
// refusals, and the limits of the XML form.
#include <gtest/gtest.h>

#include <string>

#include "common/xml/xml_file.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/persistence/channel_persistence_texts.h"
#include "server/model/persistence/tests/persistence_test_support.h"

namespace nx::model::records_test {
namespace {

// A maxDevices of 1 is what makes a second device too many in the crowded channel below; the other
// tests leave it at 0 or pass a larger value.
DriverSpec ChannelDriver(DWORD flags = 0, int maxDevices = 0) {
  DriverSpec spec;
  spec.flags = flags;
  spec.models.push_back(Model(u"PLC", maxDevices));
  return spec;
}

// Member order matters: the loaded channel is destroyed first, then the driver table, then the
// fixture with its driver and server. The channel therefore never outlives what it was loaded
// against. The application points at the drivers member, so the object must not be moved.
struct XmlChannel {
  explicit XmlChannel(DriverSpec spec) : fixture(std::move(spec)) {
    drivers.Add(fixture.driver.MakeDriver().release());
    fixture.server.application.drivers = &drivers;
  }
  // Loads a `Channel` element with these children (after its name and driver).
  int Load(const std::u16string& children) {
    // The children are pasted in as raw markup and must be well formed. A fragment that can't be
    // opened is reported as a test failure of its own, which keeps it apart from a load that
    // returns 0.
    CXmlFile xml;
    const std::u16string text = u"<Channel><Name>Ch</Name><Driver>Record Fixture</Driver>" + children + u"</Channel>";
    EXPECT_TRUE(xml.OpenFragment(text.c_str()));
    return loaded.Load(&xml, xml.GetElement(nullptr, nullptr, u"Channel", false), nullptr);
  }
  _tagCOMPARAMS Params() {
    _tagCOMPARAMS params;
    loaded.GetCommParams(params);
    return params;
  }

  ChannelOnDriver fixture;
  CDriverTable drivers;
  CChannel loaded;
};

// A project's channels, whose device ID checks accept every ID.
class IdCheckingChannelTable final : public CTable {
 public:
  IdCheckingChannelTable() : CTable(kRecordChannel, true, 8) {}
  CTableObj* CreateRecord() override { return new IdCheckingChannel(); }
};

// A complete connection element. Tests that need a loadable channel start from it and append
// further elements, so a failure then comes from what was added.
const std::u16string kSerial =
    u"<Serial><Port>COM 2</Port><Baud>19200</Baud><DataBits>7</DataBits><Parity>Even</Parity><StopBits>2</StopBits>"
    u"<FlowControl>None</FlowControl></Serial>";

TEST(ChannelPersistenceXml, SerialElementAndItsDefaults) {
  XmlChannel channel(ChannelDriver());
  ASSERT_EQ(channel.Load(kSerial), 1);
  const _tagCOMPARAMS params = channel.Params();
  EXPECT_EQ(params.nPort, 2);
  EXPECT_EQ(params.dwBaudRate, 19200u);
  EXPECT_EQ(params.nDataBits, 7);
  EXPECT_EQ(params.cParity, 'E');
  EXPECT_EQ(params.nStopBits, 2);
  // The XML default differs from the binary one: an absent element turns error reporting on, while
  // a binary record too old to hold the field loads with 0.
  EXPECT_EQ(params.dwReportErrors, 1u) << "ReportCommErrors is on when absent";
  EXPECT_EQ(channel.loaded.GetWriteOptimizationMethod(), WRITE_LATEST_VALUE);
  EXPECT_EQ(channel.loaded.GetMaxConsecutiveWrites(), 10);
  EXPECT_FALSE(channel.loaded.AreDiagnosticsEnabled());
}

TEST(ChannelPersistenceXml, RequiredOrUnknownTextsFailTheLoad) {
  // In order: no connection element at all, a parity text that isn't known, a missing baud rate,
  // and an unknown write method after an otherwise loadable serial element.
  const std::u16string bad[] = {
      u"",
      u"<Serial><Port>COM 2</Port><Baud>1</Baud><DataBits>7</DataBits><Parity>Mark</Parity><StopBits>2</StopBits>"
      u"<FlowControl>None</FlowControl></Serial>",
      u"<Serial><Port>COM 2</Port><DataBits>7</DataBits><Parity>Odd</Parity><StopBits>2</StopBits>"
      u"<FlowControl>None</FlowControl></Serial>",
      kSerial + u"<WriteOptimizations><Method>Sometimes</Method></WriteOptimizations>",
  };
  for (const std::u16string& children : bad) {
    XmlChannel channel(ChannelDriver());
    EXPECT_EQ(channel.Load(children), 0) << std::string(children.begin(), children.end());
  }
  XmlChannel unknownDriver(ChannelDriver());
  CXmlFile xml;
  // XML doesn't translate this old driver name, so the lookup fails and the event quotes the name
  // as written. The fragment has no connection element either, which makes the event the proof
  // that the driver was the reason.
  ASSERT_TRUE(xml.OpenFragment(u"<Channel><Name>Ch</Name><Driver>Mitsubishi A Series</Driver></Channel>"));
  EXPECT_EQ(unknownDriver.loaded.Load(&xml, xml.GetElement(nullptr, nullptr, u"Channel", false), nullptr), 0);
  EXPECT_EQ(unknownDriver.fixture.server.EventTexts(),
            std::vector<std::u16string>{MessageText(kEvtDriverNotInstalled, u"Mitsubishi A Series")});
}

TEST(ChannelPersistenceXml, EncapsulationSettingsNeedTheDriverFlag) {
  const std::u16string element =
      u"<EthernetEncapsulation><IP>10.0.0.9</IP><Port>4000</Port><Protocol>UDP</Protocol>"
      u"<ConnectionTimeoutSeconds>9</ConnectionTimeoutSeconds></EthernetEncapsulation>";
  // Without the flag the element still selects the encapsulation port, but its contents are passed
  // over and the defaults stay: port 2101 instead of 4000.
  XmlChannel without(ChannelDriver());
  ASSERT_EQ(without.Load(element), 1);
  EXPECT_EQ(without.Params().nPort, kPortEncapsulation);
  EXPECT_EQ(std::u16string(without.loaded.GetEncapsulationIP()), u"255.255.255.255");
  EXPECT_EQ(without.loaded.GetEncapsulationPort(), 2101);

  XmlChannel with(ChannelDriver(kDriverFlagEncapsulationIdleConnect));
  ASSERT_EQ(with.Load(element), 1);
  EXPECT_EQ(std::u16string(with.loaded.GetEncapsulationIP()), u"10.0.0.9");
  EXPECT_EQ(with.loaded.GetEncapsulationPort(), 4000);
  EXPECT_EQ(with.loaded.GetEncapsulationProtocol(), ETHERNET_PROTOCOL_UDP);
  EXPECT_EQ(with.loaded.GetEncapsulationConnectTimeout(), 9);
}

TEST(ChannelPersistenceXml, RoundTrip) {
  XmlChannel source(ChannelDriver(kDriverFlagEncapsulationIdleConnect));
  // Values that differ from the defaults are used here (4 instead of 10 writes, diagnostics on),
  // since a setting lost on the way would otherwise come back as its default and go unnoticed.
  ASSERT_EQ(source.Load(kSerial + u"<WriteOptimizations><Method>Write All Values for All Tags</Method>"
                                  u"<WritesToRead>4</WritesToRead></WriteOptimizations>"
                                  u"<Diagnostics><Enabled>true</Enabled></Diagnostics>"),
            1);
  TempXml document;
  ASSERT_TRUE(document.Write(u"Channel",
                             [&](CXmlFile& xml, void* root) { return source.loaded.Save(&xml, root, nullptr) == 1; }));
  // The target needs the same driver flags as the source, because they decide which settings an
  // element may carry.
  XmlChannel target(ChannelDriver(kDriverFlagEncapsulationIdleConnect));
  CXmlFile xml;
  ASSERT_EQ(target.loaded.Load(&xml, document.OpenRoot(xml), nullptr), 1) << document.Text();
  // Both channels are compared through their binary records, which covers more settings than a
  // list of getters would.
  EXPECT_EQ(SavedBytes(target.loaded, false), SavedBytes(source.loaded, false));
}

TEST(ChannelPersistenceXml, WhatTheXmlFormCannotHold) {
  XmlChannel modem(ChannelDriver());
  ASSERT_EQ(modem.Load(kSerial), 1);
  // The modem is switched on after the load. Saving must then fail as a whole and report the
  // channel by name, rather than write an element without the modem settings.
  _tagCOMPARAMS params = modem.Params();
  params.dwUseModem = 1;
  modem.loaded.SetCommParams(params);
  TempXml document;
  EXPECT_FALSE(document.Write(u"Channel",
                              [&](CXmlFile& xml, void* root) { return modem.loaded.Save(&xml, root, nullptr) == 1; }));
  EXPECT_EQ(modem.fixture.server.EventTexts(),
            std::vector<std::u16string>{MessageText(kEvtModemChannelNotInXml, u"Ch")});

  // The model allows one device and the element lists two, so the whole load is refused with a
  // single event that names the channel.
  XmlChannel crowded(ChannelDriver(0, 1));
  EXPECT_EQ(crowded.Load(kSerial + u"<DeviceList><Device><Name>A</Name></Device><Device><Name>B</Name></Device>"
                                   u"</DeviceList>"),
            0);
  ASSERT_EQ(crowded.fixture.server.EventTexts().size(), 1u);
  EXPECT_NE(crowded.fixture.server.EventTexts()[0].find(u"'Ch'"), std::u16string::npos);
}

// Channel properties made of parts, saved in XML: their parts' locks come before the record lock.
TEST(ChannelPersistenceXml, PropertiesMadeOfPartsAreSavedWithTheRecordLockLetGo) {
  XmlChannel source(ChannelDriver(kDriverFlagChannelProperties | kDriverFlagDevicePropertiesXml));
  ASSERT_EQ(source.Load(kSerial), 1);
  // Guards the check at the end: without properties on the loaded channel, the save would have no
  // parts to lock and the test would show nothing.
  ASSERT_NE(source.loaded.GetCustomProp(), nullptr) << "the driver's properties made at the load";
  TempXml document;
  ASSERT_TRUE(document.Write(u"Channel",
                             [&](CXmlFile& xml, void* root) { return source.loaded.Save(&xml, root, nullptr) != 0; }));
  EXPECT_NE(document.Text().find("CustomChannelProperties"), std::string::npos) << document.Text();
}

TEST(ChannelPersistenceXml, ProjectWithDevicesValidatesAndLoadsBack) {
  // Many driver features are switched on together so that the device's optional elements are
  // written too and go through the schema check.
  constexpr DWORD kFlags = kDriverFlagConnectTimeout | kDriverFlagTiming | kDriverFlagAutoTagGeneration |
                           kDriverFlagEncapsulation | kDriverFlagInterRequestDelay | kDriverFlagAutoDemotion |
                           kDriverFlagDeviceProperties | kDriverFlagDevicePropertiesXml;
  XmlChannel source(ChannelDriver(kFlags, 4));
  ASSERT_EQ(source.Load(kSerial), 1);
  CDevice* device = source.fixture.NewDevice(u"Pump");
  device->SetId(9);
  device->SetIdFormat(CModelInfo::IDFORMAT_HEX);
  device->SetAutoDemotionEnabled(true);
  source.loaded.GetDeviceTable()->AddDevice(device, false, nullptr, nullptr);
  TestChannelTable project;
  // The project gets a copy under a new name, and the copy brings the device along. Its pointer is
  // read again in the last comparison, so the project table has to live until then.
  auto* channel = new CChannel(source.loaded);
  channel->SetName(u"Line");
  project.Add(channel);

  // This name must be identical in three places: the attribute written on the root, the prefix
  // declared for reading, and the key the schema is registered under. If one differs, elements are
  // no longer matched to the schema or found by their prefix.
  constexpr const WCHAR* kNamespace = u"http://nexhost.local/schemas/nexhost";
  TempXml document;
  ASSERT_TRUE(document.Write(
      u"Project",
      [&](CXmlFile& xml, void* root) {
        return xml.WriteAttribute(root, u"xmlns:nexhost", kNamespace) &&
               project.Save(&xml, root, u"nexhost", u"ChannelList", u"Channel") == 1;
      },
      u"nexhost"));
  CXmlFile xml;
  // Prefixes and schema are set up before the document is opened, since opening is the step that
  // parses and validates it. A document that breaks the schema shows up as a null root, and its
  // text is then printed.
  xml.AddNamespace(u"xmlns:nexhost='http://nexhost.local/schemas/nexhost'");
  xml.AddNamespace(u"xmlns:record_fixture='http://nexhost.local/schemas/record_fixture'");
  ASSERT_TRUE(xml.AddSchema(kNamespace, CString(NX_PROJECT_SCHEMA)));
  void* root = document.OpenRoot(xml);
  ASSERT_NE(root, nullptr) << document.Text();
  // Loading makes its channels through this table's CreateRecord(), so the device IDs are checked
  // by channels that accept them, and the test doesn't depend on a driver's ID rules.
  IdCheckingChannelTable loaded;
  ASSERT_EQ(loaded.Load(&xml, root, u"nexhost", u"ChannelList", u"Channel"), 1) << document.Text();
  auto* back = static_cast<CChannel*>(loaded.GetAt(0));
  ASSERT_EQ(back->GetDeviceCount(), 1);
  EXPECT_EQ(back->FindDevice(u"Pump")->GetIntId(), 9);
  // The saved records include the devices, so this also covers the ID format and the demotion
  // setting given to Pump above.
  EXPECT_EQ(SavedBytes(*back, false), SavedBytes(*channel, false));
}

}  // namespace
}  // namespace nx::model::records_test
