// The device settings in their binary record, their XML and their summary: the values of new
// records and of records without some groups, the older record versions, the protocol words,
// the excluded ports and module lists, and passphrases that are never stored in the clear.
#include "drivers/snmp/drv_snmp/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "drivers/snmp/drv_snmp/mib_parser.h"

namespace nx::snmp {
namespace {

using nx::tables::records::Write;

class SnmpSettingsTest : public ::testing::Test {
 protected:
  std::unique_ptr<CSnmpDeviceProp> NewProp() {
    return std::make_unique<CSnmpDeviceProp>(&device_, nullptr, dir_.Wide("snmp.key"));
  }

  // A record of `version` as an older build wrote it: `fields` writes what follows the header.
  static std::vector<BYTE> OldRecord(WORD version, const std::function<void(CFile*)>& fields) {
    CMemFile file;
    Write<WORD>(&file, 0);
    Write<WORD>(&file, version);
    fields(&file);
    return file.Detach();
  }

  static void Load(CSnmpDeviceProp& prop, std::vector<BYTE> bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    ASSERT_EQ(prop.Load(&file), 1);
    EXPECT_EQ(file.GetPosition(), bytes.size());
  }

  nx::kit::test::ModelDevice device_{u"Managed Device"};
  TempFolder dir_;
};

// The settings a project without the element or group loads.
SnmpDeviceSettings AbsentColumn() {
  SnmpDeviceSettings s;
  s.trapCommunity = u"public";
  return s;
}

std::string Utf16Bytes(const char16_t* text) {
  const std::u16string wide(text);
  return std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
}

TEST_F(SnmpSettingsTest, NewRecordRoundTripsInBothFormsWithNoPlainPassphrase) {
  auto prop = NewProp();
  EXPECT_EQ(prop->Get(), SnmpDeviceSettings{});
  EXPECT_EQ(prop->Get().v3AuthenticationStyle, kAuthenticationSha);
  EXPECT_EQ(prop->Get().v3EncryptionStyle, kEncryptionAes);
  SnmpDeviceSettings secret = prop->Get();
  secret.v3Username = u"operator";
  secret.v3AuthenticationPassphrase = u"auth-Passphrase-1";
  secret.v3PrivacyPassphrase = u"priv-Passphrase-2";
  prop->Set(secret);

  const nx::kit::test::SavedSettings saved = nx::kit::test::SaveAll(*prop, dir_);
  for (const char16_t* passphrase : {u"auth-Passphrase-1", u"priv-Passphrase-2"}) {
    EXPECT_EQ(saved.record.find(Utf16Bytes(passphrase)), std::string::npos);
    const std::u16string wide(passphrase);
    EXPECT_EQ(saved.xml.find(std::string(wide.begin(), wide.end())), std::string::npos);
    EXPECT_EQ(saved.text.find(std::string(wide.begin(), wide.end())), std::string::npos);
  }
  EXPECT_NE(saved.xml.find("<V3Username>operator</V3Username>"), std::string::npos);

  auto fromRecord = NewProp();
  Load(*fromRecord, std::vector<BYTE>(saved.record.begin(), saved.record.end()));
  EXPECT_EQ(fromRecord->Get(), secret);
  auto fromXml = NewProp();
  {
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(dir_.Wide("saved.xml").c_str(), IXmlFile::modeRead, nullptr));
    ASSERT_TRUE(fromXml->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  }
  EXPECT_EQ(fromXml->Get(), secret);
}

TEST_F(SnmpSettingsTest, AbsentGroupsAndElementsLoadTheirDefaults) {
  auto prop = NewProp();
  nx::kit::test::LoadDeviceXml(*prop, u"");
  EXPECT_EQ(prop->Get(), AbsentColumn());

  // Plain passphrases of a hand-written project are taken as they are; a group without some
  // elements gives them their defaults.
  auto partial = NewProp();
  nx::kit::test::LoadDeviceXml(*partial,
                               u"<Security><V3AuthenticationPassphrase>plain</V3AuthenticationPassphrase>"
                               u"<V3EncryptionStyle>des</V3EncryptionStyle></Security>"
                               u"<CommunicationsParameters><SNMPVersion>3</SNMPVersion>"
                               u"<LogErrorForNonExistingTag>0</LogErrorForNonExistingTag></CommunicationsParameters>");
  SnmpDeviceSettings expected = AbsentColumn();
  expected.v3AuthenticationPassphrase = u"plain";
  expected.v3EncryptionStyle = kEncryptionDes;
  expected.snmpVersion = kSnmpVersion3;
  expected.logErrorForNonExistingTag = 0;
  EXPECT_EQ(partial->Get(), expected);
}

TEST_F(SnmpSettingsTest, ProtocolWordsLoadInEitherSpellingAndAnyCase) {
  struct Case {
    const char16_t* word;
    std::int32_t protocol;
  };
  const Case kCases[] = {{u"PROTOCOL_TCP", kProtocolTcp}, {u"TCP", kProtocolTcp}, {u"tcp", kProtocolTcp},
                         {u"protocol_udp", kProtocolUdp}, {u"UDP", kProtocolUdp}, {u"XYZ", kProtocolUdp}};
  for (const Case& c : kCases) {
    auto prop = NewProp();
    const std::u16string w(c.word);
    nx::kit::test::LoadDeviceXml(*prop, (u"<CommunicationsParameters><SNMPProtocol>" + w +
                                         u"</SNMPProtocol></CommunicationsParameters><Traps><SNMPTrapProtocol>" + w +
                                         u"</SNMPTrapProtocol></Traps>")
                                            .c_str());
    EXPECT_EQ(prop->Get().snmpProtocol, c.protocol) << std::string(w.begin(), w.end());
    EXPECT_EQ(prop->Get().trapProtocol, c.protocol) << std::string(w.begin(), w.end());
  }
}

TEST_F(SnmpSettingsTest, OlderRecordsTakeTheValuesTheirVersionLacks) {
  const auto record = [](WORD version, BYTE separator) {
    return OldRecord(version, [&](CFile* f) {
      Write<DWORD>(f, kSnmpVersion1);
      Write<DWORD>(f, 1161);
      Write<DWORD>(f, kProtocolTcp);
      WriteFileString(f, CString(u"private"));
      Write<DWORD>(f, 12);
      Write<DWORD>(f, 0);
      if (version >= 1 && version < 5) Write<BYTE>(f, separator);
      Write<DWORD>(f, 0);
      Write<DWORD>(f, 1162);
      Write<DWORD>(f, kProtocolUdp);
      if (version >= 1) WriteFileString(f, CString(u"traps"));
      if (version >= 2) {
        Write<DWORD>(f, 20);
        Write<DWORD>(f, 5);
      }
      Write<DWORD>(f, 1);
      WriteFileString(f, CString(u"user"));
      WriteFileString(f, CString(u"plain-auth"));
      Write<DWORD>(f, kAuthenticationMd5);
      Write<DWORD>(f, 1);
      WriteFileString(f, CString(u"plain-priv"));
      Write<DWORD>(f, kEncryptionDes);
      if (version >= 3) {
        Write<DWORD>(f, 2500);
        Write<DWORD>(f, 1);
      }
      if (version >= 4) {
        for (DWORD v : {1u, 24u, 20u, 40u, 60u}) Write<DWORD>(f, v);
      }
    });
  };

  // Version 2: no floor (the registry has none: 0) and the analyst's defaults.
  auto v2 = NewProp();
  Load(*v2, record(2, '|'));
  SnmpDeviceSettings expected;
  expected.snmpVersion = kSnmpVersion1;
  expected.snmpPort = 1161;
  expected.snmpProtocol = kProtocolTcp;
  expected.snmpCommunity = u"private";
  expected.maxItemsPerRequest = 12;
  expected.logErrorForNonExistingTag = 0;
  expected.eventFieldSeparator = '|';
  expected.trapEnabled = 0;
  expected.trapPort = 1162;
  expected.trapCommunity = u"traps";
  expected.trapEventQueueLength = 20;
  expected.trapFieldCount = 5;
  expected.v3AuthenticationEnabled = 1;
  expected.v3Username = u"user";
  expected.v3AuthenticationPassphrase = u"plain-auth";
  expected.v3AuthenticationStyle = kAuthenticationMd5;
  expected.v3PrivacyEnabled = 1;
  expected.v3PrivacyPassphrase = u"plain-priv";
  expected.v3EncryptionStyle = kEncryptionDes;
  expected.scanRateFloor = 0;
  EXPECT_EQ(v2->Get(), expected);
  EXPECT_EQ(v2->GetVersion(), CSnmpDeviceProp::kVersion);

  // Version 0: no trap community, no separator, the queue's defaults.
  auto v0 = NewProp();
  Load(*v0, record(0, 0));
  EXPECT_EQ(v0->Get().trapCommunity, u"");
  EXPECT_EQ(v0->Get().eventFieldSeparator, ';');
  EXPECT_EQ(v0->Get().trapEventQueueLength, 10);

  // Version 4: the bar is kept in memory, and a record saved again holds ';'.
  auto v4 = NewProp();
  Load(*v4, record(4, '|'));
  EXPECT_EQ(v4->Get().eventFieldSeparator, '|');
  EXPECT_EQ(v4->Get().scanRateFloor, 2500);
  EXPECT_EQ(v4->Get().networkAnalystNumPorts, 24);
  EXPECT_EQ(v4->Get().projectModuleList, u"1000000;");
  CMemFile saved;
  ASSERT_EQ(v4->Save(&saved), 1);
  auto again = NewProp();
  Load(*again, saved.Detach());
  EXPECT_EQ(again->Get().eventFieldSeparator, ';');
  EXPECT_EQ(again->Get().networkAnalystNumPorts, 24);
  EXPECT_EQ(again->Get().v3PrivacyPassphrase, u"plain-priv");
}

TEST_F(SnmpSettingsTest, ExcludedPortsExpandRangesAndSkipReversedOnes) {
  struct Case {
    const char16_t* text;
    std::vector<std::int32_t> ports;
  };
  const Case kCases[] = {
      {u"1, 3-5,8", {1, 3, 4, 5, 8}}, {u"5-3", {}}, {u"", {}}, {u"x,7, ,-2, 9 - 10", {7, 9, 10}}, {u"2-2", {2}}};
  for (const Case& c : kCases) {
    EXPECT_EQ(ParseExcludedPorts(c.text), c.ports)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
  auto prop = NewProp();
  prop->SetModified(false);
  prop->SetExcludePorts(u"1, 3-5,8");
  EXPECT_TRUE(prop->IsModified());
  EXPECT_EQ(prop->ExcludedPorts(), (std::vector<std::int32_t>{1, 3, 4, 5, 8}));
  EXPECT_EQ(prop->Get().excludePorts, u"1, 3-5,8");
}

TEST_F(SnmpSettingsTest, ModuleListsGiveTheirModuleNames) {
  auto flagsOnly = NewProp();
  nx::kit::test::LoadDeviceXml(
      *flagsOnly,
      u"<CommunicationsParameters><ProjectModuleList>1000000;</ProjectModuleList></CommunicationsParameters>");
  EXPECT_TRUE(flagsOnly->ModuleNames().empty());
  auto modules = NewProp();
  nx::kit::test::LoadDeviceXml(*modules,
                               u"<CommunicationsParameters><ProjectModuleList>1100000;IF-MIB;UPS-MIB;"
                               u"</ProjectModuleList></CommunicationsParameters>");
  EXPECT_EQ(modules->ModuleNames(), (std::vector<std::u16string>{u"IF-MIB", u"UPS-MIB"}));

  // A change of case alone is no change.
  modules->SetModified(false);
  modules->SetProjectModuleList(u"1100000;if-mib;ups-mib;");
  EXPECT_FALSE(modules->IsModified());
  modules->SetProjectModuleList(u"1100000;IF-MIB;");
  EXPECT_TRUE(modules->IsModified());

  // A copy takes the module names and excluded ports, but not the MIB parser object; the
  // source going leaves it whole, and a generation holding the source's parser keeps it.
  modules->SetExcludePorts(u"2-3");
  auto parser = std::make_shared<CMibParser>();
  modules->SetMibParser(parser);
  EXPECT_EQ(modules->MibParser(), parser);
  const std::shared_ptr<const CMibParser> held = modules->MibParser();
  auto copy = std::make_unique<CSnmpDeviceProp>(&device_, modules.get(), dir_.Wide("snmp.key"));
  EXPECT_EQ(copy->MibParser(), nullptr);
  modules.reset();
  parser.reset();
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_EQ(copy->ModuleNames(), (std::vector<std::u16string>{u"IF-MIB", u"UPS-MIB"}));
  EXPECT_EQ(copy->ExcludedPorts(), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(copy->Get().projectModuleList, u"1100000;IF-MIB;");

  // Taking the regeneration flag clears it.
  copy->SetTagsNeedRegeneration(true);
  EXPECT_TRUE(copy->TakeTagsNeedRegeneration());
  EXPECT_FALSE(copy->TakeTagsNeedRegeneration());
  EXPECT_FALSE(copy->TagsNeedRegeneration());

  // While a page is open the flag is kept, not taken; a copy starts with no page open.
  copy->OpenPage();
  copy->SetTagsNeedRegeneration(true);
  EXPECT_FALSE(copy->TakeTagsNeedRegeneration());
  EXPECT_TRUE(copy->TagsNeedRegeneration());
  EXPECT_EQ(CSnmpDeviceProp(&device_, copy.get(), dir_.Wide("snmp.key")).OpenPages(), 0);
  copy->ClosePage();
  copy->ClosePage();  // one close too many leaves the count at 0
  EXPECT_EQ(copy->OpenPages(), 0);
  EXPECT_TRUE(copy->TakeTagsNeedRegeneration());
}

TEST_F(SnmpSettingsTest, SettingsHandedOverInMemoryAskForNewTagsWhenTheirTagsChange) {
  auto source = NewProp();
  CMemFile saved;
  ASSERT_EQ(source->Save(&saved), 1);
  const std::vector<BYTE> record = saved.Detach();

  // Traps turned on, and the analyst's port count changed, ask for new tags.
  struct Case {
    std::function<void(SnmpDeviceSettings&)> before;
    bool regenerate;
  };
  const Case kCases[] = {
      {[](SnmpDeviceSettings&) {}, false},
      {[](SnmpDeviceSettings& s) { s.trapEnabled = 0; }, true},
      {[](SnmpDeviceSettings& s) { s.networkAnalystNumPorts = 8; }, true},
      {[](SnmpDeviceSettings& s) { s.trapFieldCount = 4; }, true},
      {[](SnmpDeviceSettings& s) { s.networkAnalystEnabled = 1; }, false},
      {[](SnmpDeviceSettings& s) { s.snmpPort = 1161; }, false},
  };
  for (const Case& c : kCases) {
    auto prop = NewProp();
    SnmpDeviceSettings s = prop->Get();
    c.before(s);
    prop->Set(s);
    Load(*prop, record);
    EXPECT_EQ(prop->TagsNeedRegeneration(), c.regenerate);
  }
}

TEST_F(SnmpSettingsTest, SummaryShowsTheSettingsAndNoSecrets) {
  auto prop = NewProp();
  CString text;
  prop->GetSettingsText(text);
  EXPECT_EQ(std::u16string(text),
            u"\r\nSNMP Version: Version 2c\r\nPort: 161\r\nProtocol: UDP\r\nCommunity: ********\r\nMax items per "
            u"request: 25\r\nPost error message for non-existent tags: Enabled\r\n"
            u"\r\nScan Rate Floor: 1000 milliseconds (unlocked)\r\n"
            u"\r\nDevice template: Ethernet Switch\r\nNumber of ports: 0\r\n"
            u"\r\nTrap Notifications: Enabled\r\nTrap Port: 162\r\nTrap Protocol: UDP\r\nTrap Community: \r\nTrap "
            u"Events to collect: 10\r\nBreak events into 10 fields\r\n"
            u"\r\nNetwork Analyst: Disabled\r\n");

  SnmpDeviceSettings s = prop->Get();
  s.snmpCommunity = u"sEcReT";
  s.trapCommunity = u"tRaPs";
  s.scanRateFloor = 0;
  s.snmpTemplate = 1;
  s.trapEnabled = 0;
  s.networkAnalystEnabled = 1;
  s.excludePorts = u"1-2";
  prop->Set(s);
  text.Empty();
  prop->GetSettingsText(text);
  const std::u16string summary(text);
  EXPECT_EQ(summary.find(u"sEcReT"), std::u16string::npos);
  EXPECT_NE(summary.find(u"\r\nScan Rate Floor: Disabled\r\n"), std::u16string::npos);
  EXPECT_NE(summary.find(u"Device template: Single-phase UPS\r\n\r\nTrap"), std::u16string::npos);
  EXPECT_NE(summary.find(u"\r\nTrap Notifications: Disabled\r\n"), std::u16string::npos);
  EXPECT_NE(summary.find(u"Points in moving average: 30\r\nExcluded ports: 1-2\r\n"), std::u16string::npos);
}

}  // namespace
}  // namespace nx::snmp
