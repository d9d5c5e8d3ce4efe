// The SNMP device settings: how the driver talks to the agent, receives its traps, secures
// SNMPv3, floors scan rates, runs the network analyst and which template and MIB modules the
// device uses. One field table (settings.cpp) gives the versioned binary record, the XML
// groups and the comparison; the summary is written by hand. The SNMPv3 passphrases are kept
// sealed in both stored forms and appear in no summary.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drivers/kit/settings/password_sealing.h"
#include "drivers/kit/settings/schema_prop.h"
#include "platform/mfc/cstring.h"

class CDevice;

namespace nx::snmp {

class CMibParser;

inline constexpr std::int32_t kSnmpVersion1 = 0;
inline constexpr std::int32_t kSnmpVersion2c = 1;
inline constexpr std::int32_t kSnmpVersion3 = 2;
inline constexpr std::int32_t kProtocolTcp = 0;
inline constexpr std::int32_t kProtocolUdp = 1;
inline constexpr std::int32_t kAuthenticationSha = 0;
inline constexpr std::int32_t kAuthenticationMd5 = 1;
inline constexpr std::int32_t kEncryptionDes = 0;
inline constexpr std::int32_t kEncryptionAes = 1;

// The values of a new record; SHA and AES, as records without the security settings load.
struct SnmpDeviceSettings {
  std::int32_t snmpVersion = kSnmpVersion2c;
  std::int32_t snmpPort = 161;
  std::int32_t snmpProtocol = kProtocolUdp;
  CString snmpCommunity{u"public"};
  std::int32_t maxItemsPerRequest = 25;
  std::int32_t logErrorForNonExistingTag = 1;
  CString projectModuleList{u"1000000;"};
  std::int32_t snmpTemplate = 0;
  std::int32_t snmpPortCount = 0;

  std::int32_t trapEnabled = 1;
  std::int32_t trapPort = 162;
  std::int32_t trapProtocol = kProtocolUdp;
  CString trapCommunity;
  std::int32_t trapEventQueueLength = 10;
  std::int32_t trapFieldCount = 10;

  std::int32_t v3AuthenticationEnabled = 0;
  CString v3Username;
  CString v3AuthenticationPassphrase;
  std::int32_t v3AuthenticationStyle = kAuthenticationSha;
  std::int32_t v3PrivacyEnabled = 0;
  CString v3PrivacyPassphrase;
  std::int32_t v3EncryptionStyle = kEncryptionAes;

  std::int32_t scanRateFloor = 1000;
  std::int32_t scanRateFloorLock = 0;

  std::int32_t networkAnalystEnabled = 0;
  std::int32_t networkAnalystNumPorts = 1;
  std::int32_t portStatusLimit0 = 10;
  std::int32_t portStatusLimit1 = 15;
  std::int32_t networkAnalystNumberPointsMovingAverage = 30;
  CString excludePorts;

  // Separates the fields of a trap event; records of versions 1 to 4 stored it.
  std::uint8_t eventFieldSeparator = ';';

  bool operator==(const SnmpDeviceSettings&) const = default;
};

// The numbers of an ExcludePorts text: pieces separated by ',', each a number or a range
// "first-last" (every number of it; none when last is below first); a piece without a
// number adds nothing.
std::vector<std::int32_t> ParseExcludedPorts(std::u16string_view text);

// The module names of a ProjectModuleList text: its ';'-separated entries after the first
// (the MIB group flags).
std::vector<std::u16string> ModuleNamesOf(std::u16string_view moduleList);

class CSnmpDeviceProp final : public nx::kit::SchemaProp<SnmpDeviceSettings> {
 public:
  static constexpr WORD kVersion = 7;

  // A new record, or with `source` a copy of its settings and its memory-only state.
  // `keyPath` is the file of the key that seals the passphrases.
  CSnmpDeviceProp(CTableObj* owner, const CSnmpDeviceProp* source, std::u16string keyPath);

  // The settings with a new ProjectModuleList (a change of case alone is no change).
  void SetProjectModuleList(const CString& list);
  // Stores ExcludePorts and its port numbers when the text differs; marks the record modified.
  void SetExcludePorts(const CString& text);
  void SetModuleNames(std::vector<std::u16string> names);

  std::vector<std::int32_t> ExcludedPorts();
  std::vector<std::u16string> ModuleNames();
  bool TagsNeedRegeneration();
  void SetTagsNeedRegeneration(bool regenerate);
  // Clears the regeneration flag and says whether it was set. While a configuration page
  // that the generated tags depend on is open (OpenPages above 0) the flag stays and the
  // answer is false, so that generation waits until the configuration is closed.
  bool TakeTagsNeedRegeneration();
  // The trap and network analyst pages count themselves open for as long as they live; a
  // copy of the record starts with none open.
  void OpenPage();
  void ClosePage();
  int OpenPages();
  // The MIB parser object the module pages keep with the record; none at first, and a copy
  // starts without one. A tag generation holds it while it walks the tree on its own thread,
  // so modules are read into a parser before it is stored here, not while it is stored.
  std::shared_ptr<const CMibParser> MibParser();
  void SetMibParser(std::shared_ptr<CMibParser> parser);

  void Copy(const CCustomProp& other) override;
  int Load(CFile* file) override;
  using SchemaProp::Load;

 private:
  SnmpDeviceSettings NewRecord() const override;
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, SnmpDeviceSettings& settings) override;
  void AppendSummaryPart(CString& text, const SnmpDeviceSettings& settings) override;
  nx::kit::SecretSealing* Sealing() override { return &m_sealing; }

  nx::kit::PasswordSealing m_sealing;
  // Kept in memory only, under the record's lock.
  std::vector<std::int32_t> m_excludedPorts;
  std::vector<std::u16string> m_moduleNames;
  bool m_regenerateTags = false;
  int m_openPages = 0;
  std::shared_ptr<CMibParser> m_mibParser;
};

// The settings a device's tags and sessions use: its record's, or a new record's without one.
SnmpDeviceSettings SettingsOf(CDevice* device);

}  // namespace nx::snmp
