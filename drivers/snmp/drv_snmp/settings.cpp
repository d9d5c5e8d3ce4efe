#include "drivers/snmp/drv_snmp/settings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "common/contract/device.h"
#include "drivers/snmp/drv_snmp/strings.h"
#include "drivers/snmp/drv_snmp/text_lists.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/compare.h"

namespace nx::snmp {
namespace {

using D = SnmpDeviceSettings;
using nx::kit::Absent;
using nx::kit::Member;
using nx::kit::RecordKind;
using nx::kit::Spelling;
using nx::kit::XmlKind;

constexpr const WCHAR* kCommunications = u"CommunicationsParameters";
constexpr const WCHAR* kTraps = u"Traps";
constexpr const WCHAR* kSecurity = u"Security";
constexpr const WCHAR* kScanRate = u"ScanRate";
constexpr const WCHAR* kAnalyst = u"NetworkAnalyst";

constexpr std::array<Spelling, 3> kVersions{
    {{kSnmpVersion1, {u"1"}}, {kSnmpVersion2c, {u"2C"}}, {kSnmpVersion3, {u"3"}}}};
constexpr std::array<Spelling, 2> kProtocols{
    {{kProtocolTcp, {u"PROTOCOL_TCP", u"TCP"}}, {kProtocolUdp, {u"PROTOCOL_UDP", u"UDP"}}}};
constexpr std::array<Spelling, 2> kTrapProtocols{
    {{kProtocolTcp, {u"TCP", u"PROTOCOL_TCP"}}, {kProtocolUdp, {u"UDP", u"PROTOCOL_UDP"}}}};
constexpr std::array<Spelling, 2> kAuthentications{{{kAuthenticationSha, {u"SHA"}}, {kAuthenticationMd5, {u"MD5"}}}};
constexpr std::array<Spelling, 2> kEncryptions{{{kEncryptionDes, {u"DES"}}, {kEncryptionAes, {u"AES"}}}};

// An unknown word leaves the setting at the default it loads with.
constexpr nx::kit::Choices Words(std::span<const Spelling> spellings, std::int64_t unknown) {
  return {spellings, unknown};
}

template <class T>
constexpr nx::kit::Field<D> Stored(T D::*member, RecordKind kind, int slot, WORD since, const WCHAR* group,
                                   const WCHAR* element, XmlKind xml = XmlKind::Number) {
  return Member(member)
      .InRecord(kind, slot, since)
      .InXml(xml, group, element)
      .WhenAbsent(Absent::Default, Absent::Default);
}

// In XML order (groups, then elements); the slots are the places in the binary record. The
// separator sat after LogErrorForNonExistingTag in records of versions 1 to 4.
constexpr std::array kFields{
    Stored(&D::snmpVersion, RecordKind::Dword, 1, 0, kCommunications, u"SNMPVersion", XmlKind::Choice)
        .OneOf(Words(kVersions, kSnmpVersion2c)),
    Stored(&D::snmpPort, RecordKind::Dword, 2, 0, kCommunications, u"SNMPPort"),
    Stored(&D::snmpProtocol, RecordKind::Dword, 3, 0, kCommunications, u"SNMPProtocol", XmlKind::Choice)
        .OneOf(Words(kProtocols, kProtocolUdp)),
    Stored(&D::snmpCommunity, RecordKind::Text, 4, 0, kCommunications, u"SNMPCommunity", XmlKind::Text),
    Stored(&D::maxItemsPerRequest, RecordKind::Dword, 5, 0, kCommunications, u"MaxItemsPerRequest"),
    Stored(&D::logErrorForNonExistingTag, RecordKind::Dword, 6, 0, kCommunications, u"LogErrorForNonExistingTag"),
    Stored(&D::projectModuleList, RecordKind::Text, 28, 6, kCommunications, u"ProjectModuleList", XmlKind::Text),
    Stored(&D::snmpTemplate, RecordKind::Dword, 29, 6, kCommunications, u"SNMPTemplate"),
    Stored(&D::snmpPortCount, RecordKind::Dword, 30, 6, kCommunications, u"SNMPPortCount"),
    Member(&D::eventFieldSeparator).InRecord(RecordKind::Byte, 7, 1, 5),
    Stored(&D::trapEnabled, RecordKind::Dword, 8, 0, kTraps, u"SNMPTrapEnabled"),
    Stored(&D::trapPort, RecordKind::Dword, 9, 0, kTraps, u"SNMPTrapPort"),
    Stored(&D::trapProtocol, RecordKind::Dword, 10, 0, kTraps, u"SNMPTrapProtocol", XmlKind::Choice)
        .OneOf(Words(kTrapProtocols, kProtocolUdp)),
    Stored(&D::trapCommunity, RecordKind::Text, 11, 1, kTraps, u"SNMPTrapCommunity", XmlKind::Text),
    Stored(&D::trapEventQueueLength, RecordKind::Dword, 12, 2, kTraps, u"TrapEventQueueLength"),
    Stored(&D::trapFieldCount, RecordKind::Dword, 13, 2, kTraps, u"TrapFieldCount"),
    Stored(&D::v3AuthenticationEnabled, RecordKind::Dword, 14, 0, kSecurity, u"V3AuthenticationEnabled"),
    Stored(&D::v3Username, RecordKind::Text, 15, 0, kSecurity, u"V3Username", XmlKind::Text),
    Stored(&D::v3AuthenticationPassphrase, RecordKind::Sealed, 16, 0, kSecurity, u"V3AuthenticationPassphrase",
           XmlKind::Sealed)
        .SealedFrom(0),
    Stored(&D::v3AuthenticationStyle, RecordKind::Dword, 17, 0, kSecurity, u"V3AuthenticationStyle", XmlKind::Choice)
        .OneOf(Words(kAuthentications, kAuthenticationSha)),
    Stored(&D::v3PrivacyEnabled, RecordKind::Dword, 18, 0, kSecurity, u"V3PrivacyEnabled"),
    Stored(&D::v3PrivacyPassphrase, RecordKind::Sealed, 19, 0, kSecurity, u"V3PrivacyPassphrase", XmlKind::Sealed)
        .SealedFrom(0),
    Stored(&D::v3EncryptionStyle, RecordKind::Dword, 20, 0, kSecurity, u"V3EncryptionStyle", XmlKind::Choice)
        .OneOf(Words(kEncryptions, kEncryptionAes)),
    Stored(&D::scanRateFloor, RecordKind::Dword, 21, 3, kScanRate, u"ScanRateFloor"),
    Stored(&D::scanRateFloorLock, RecordKind::Dword, 22, 3, kScanRate, u"ScanRateFloorLock"),
    Stored(&D::networkAnalystEnabled, RecordKind::Dword, 23, 4, kAnalyst, u"NetworkAnalystEnabled"),
    Stored(&D::networkAnalystNumPorts, RecordKind::Dword, 24, 4, kAnalyst, u"NetworkAnalystNumPorts"),
    Stored(&D::portStatusLimit0, RecordKind::Dword, 25, 4, kAnalyst, u"PortStatusLimit0"),
    Stored(&D::portStatusLimit1, RecordKind::Dword, 26, 4, kAnalyst, u"PortStatusLimit1"),
    Stored(&D::networkAnalystNumberPointsMovingAverage, RecordKind::Dword, 27, 4, kAnalyst,
           u"NetworkAnalystNumberPointsMovingAverage"),
    Stored(&D::excludePorts, RecordKind::Text, 31, 7, kAnalyst, u"ExcludePorts", XmlKind::Text),
};

// Records before version 3 had no floor: they take the driver's registry option, 0 without it.
// The separator is ';' from version 5 on, whatever an older record held.
void FixUp(D& s, WORD version) {
  if (version < 3) {
    s.scanRateFloor = static_cast<std::int32_t>(FwReadRegistryDword(u"ScanRateFloor", 0));
    s.scanRateFloorLock = 0;
  }
}

constexpr nx::kit::Schema<D> kSchema{kFields, CSnmpDeviceProp::kVersion, nullptr, FixUp};
constexpr nx::kit::PropRules kPropRules{.inUse = nx::kit::InUse::Ignore};

CString Text(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

UINT VersionText(std::int32_t version) {
  if (version == kSnmpVersion1) return strings::kVersion1;
  return version == kSnmpVersion3 ? strings::kVersion3 : strings::kVersion2c;
}

UINT ProtocolText(std::int32_t protocol) { return protocol == kProtocolTcp ? strings::kTcp : strings::kUdp; }

UINT TemplateText(std::int32_t templ) {
  switch (templ) {
    case 0:
      return strings::kTemplateSwitch;
    case 1:
      return strings::kTemplateSinglePhaseUps;
    case 2:
      return strings::kTemplateThreePhaseUps;
    case 3:
      return strings::kTemplateOther;
    default:
      return strings::kTemplateNone;
  }
}

// Communities are secrets of the agent: the summary shows that one is set, never its text.
CString Masked(const CString& secret) { return secret.IsEmpty() ? CString() : CString(u"********"); }

// A decimal number at the start of `text` after blanks; nothing when it holds none.
std::optional<std::int32_t> LeadingNumber(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  std::int64_t value = 0;
  const std::size_t first = i;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = std::min<std::int64_t>(value * 10 + (text[i] - u'0'), std::int64_t{1} << 31);
  }
  if (i == first) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -value : std::min<std::int64_t>(value, 0x7FFFFFFF));
}

}  // namespace

std::vector<std::int32_t> ParseExcludedPorts(std::u16string_view text) {
  std::vector<std::int32_t> ports;
  if (text.empty()) return ports;
  for (const std::u16string& piece : SplitText(text, u",")) {
    const std::size_t dash = piece.find(u'-');
    if (dash == std::u16string::npos) {
      if (const auto port = LeadingNumber(piece)) ports.push_back(*port);
      continue;
    }
    const auto first = LeadingNumber(std::u16string_view(piece).substr(0, dash));
    const auto last = LeadingNumber(std::u16string_view(piece).substr(dash + 1));
    if (!first || !last) continue;
    // A range is bounded by the ports a switch can have, so a typing slip cannot fill memory.
    for (std::int64_t port = *first; port <= *last && ports.size() < 65536; ++port) {
      ports.push_back(static_cast<std::int32_t>(port));
    }
  }
  return ports;
}

std::vector<std::u16string> ModuleNamesOf(std::u16string_view moduleList) {
  TextList entries = SplitText(moduleList, u";");
  if (entries.empty()) return {};
  entries.erase(entries.begin());
  return entries;
}

CSnmpDeviceProp::CSnmpDeviceProp(CTableObj* owner, const CSnmpDeviceProp* source, std::u16string keyPath)
    : SchemaProp(owner, kSchema, kPropRules, SnmpDeviceSettings{}), m_sealing(std::move(keyPath)) {
  if (source != nullptr) Copy(*source);
}

void CSnmpDeviceProp::Copy(const CCustomProp& other) {
  SchemaProp::Copy(other);
  auto* source = const_cast<CSnmpDeviceProp*>(dynamic_cast<const CSnmpDeviceProp*>(&other));
  if (source == nullptr || source == this) return;
  const std::vector<std::int32_t> ports = source->ExcludedPorts();
  const std::vector<std::u16string> names = source->ModuleNames();
  const bool regenerate = source->TagsNeedRegeneration();
  nx::kit::PropLock lock(*this);
  m_excludedPorts = ports;
  m_moduleNames = names;
  m_regenerateTags = regenerate;
}

SnmpDeviceSettings CSnmpDeviceProp::NewRecord() const {
  // What absent XML groups and elements load as: a new record, but with the customary
  // community as the trap community.
  SnmpDeviceSettings absent;
  absent.trapCommunity = u"public";
  return absent;
}

int CSnmpDeviceProp::Load(CFile* file) {
  const SnmpDeviceSettings before = Stored();
  const int loaded = SchemaProp::Load(file);
  // Settings handed over in memory (a changed device) ask for new tags when what the
  // generated tags depend on changed.
  if (file->m_hFile == CFile::hFileNull) {
    const SnmpDeviceSettings after = Stored();
    const bool regenerate =
        (after.trapEnabled != before.trapEnabled && after.trapEnabled != 0) ||
        after.trapEventQueueLength != before.trapEventQueueLength || after.trapFieldCount != before.trapFieldCount ||
        (after.networkAnalystEnabled != before.networkAnalystEnabled && after.networkAnalystEnabled != 0) ||
        after.networkAnalystNumPorts != before.networkAnalystNumPorts;
    if (regenerate) SetTagsNeedRegeneration(true);
  }
  return loaded;
}

bool CSnmpDeviceProp::LoadXmlPart(CXmlFile*, void*, const WCHAR*, SnmpDeviceSettings& settings) {
  settings.eventFieldSeparator = ';';
  SetModuleNames(ModuleNamesOf(std::u16string_view(settings.projectModuleList,
                                                   static_cast<std::size_t>(settings.projectModuleList.GetLength()))));
  return true;
}

void CSnmpDeviceProp::SetProjectModuleList(const CString& list) {
  bool changed = false;
  Modify([&](SnmpDeviceSettings& s) {
    if (nx::text::CompareNoCase(static_cast<const WCHAR*>(s.projectModuleList), static_cast<const WCHAR*>(list)) == 0) {
      return;
    }
    s.projectModuleList = list;
    changed = true;
  });
  if (changed) SetModified(true);
}

void CSnmpDeviceProp::SetExcludePorts(const CString& text) {
  bool changed = false;
  Modify([&](SnmpDeviceSettings& s) {
    if (s.excludePorts == text) return;
    s.excludePorts = text;
    m_excludedPorts = ParseExcludedPorts(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
    changed = true;
  });
  if (changed) SetModified(true);
}

void CSnmpDeviceProp::SetModuleNames(std::vector<std::u16string> names) {
  nx::kit::PropLock lock(*this);
  m_moduleNames = std::move(names);
}

std::vector<std::int32_t> CSnmpDeviceProp::ExcludedPorts() {
  nx::kit::PropLock lock(*this);
  return m_excludedPorts;
}

std::vector<std::u16string> CSnmpDeviceProp::ModuleNames() {
  nx::kit::PropLock lock(*this);
  return m_moduleNames;
}

bool CSnmpDeviceProp::TagsNeedRegeneration() {
  nx::kit::PropLock lock(*this);
  return m_regenerateTags;
}

void CSnmpDeviceProp::SetTagsNeedRegeneration(bool regenerate) {
  nx::kit::PropLock lock(*this);
  m_regenerateTags = regenerate;
}

bool CSnmpDeviceProp::TakeTagsNeedRegeneration() {
  nx::kit::PropLock lock(*this);
  if (m_openPages > 0) return false;
  return std::exchange(m_regenerateTags, false);
}

void CSnmpDeviceProp::OpenPage() {
  nx::kit::PropLock lock(*this);
  ++m_openPages;
}

void CSnmpDeviceProp::ClosePage() {
  nx::kit::PropLock lock(*this);
  if (m_openPages > 0) --m_openPages;
}

int CSnmpDeviceProp::OpenPages() {
  nx::kit::PropLock lock(*this);
  return m_openPages;
}

std::shared_ptr<const CMibParser> CSnmpDeviceProp::MibParser() {
  nx::kit::PropLock lock(*this);
  return m_mibParser;
}

void CSnmpDeviceProp::SetMibParser(std::shared_ptr<CMibParser> parser) {
  nx::kit::PropLock lock(*this);
  m_mibParser = std::move(parser);
}

void CSnmpDeviceProp::AppendSummaryPart(CString& text, const SnmpDeviceSettings& s) {
  CString line;
  line.Format(
      Text(strings::kSummaryCommunications), static_cast<const WCHAR*>(Text(VersionText(s.snmpVersion))), s.snmpPort,
      static_cast<const WCHAR*>(Text(ProtocolText(s.snmpProtocol))), static_cast<const WCHAR*>(Masked(s.snmpCommunity)),
      s.maxItemsPerRequest,
      static_cast<const WCHAR*>(Text(s.logErrorForNonExistingTag > 0 ? strings::kEnabled : strings::kDisabled)));
  text += line;
  if (s.scanRateFloor != 0) {
    line.Format(Text(strings::kSummaryFloor), s.scanRateFloor,
                static_cast<const WCHAR*>(s.scanRateFloorLock != 0 ? CString() : Text(strings::kSummaryUnlocked)));
    text += line;
  } else {
    text += Text(strings::kSummaryNoFloor);
  }
  line.Format(Text(strings::kSummaryTemplate), static_cast<const WCHAR*>(Text(TemplateText(s.snmpTemplate))));
  text += line;
  if (s.snmpTemplate == 0 || s.snmpTemplate == 3 || s.snmpTemplate == 4) {
    line.Format(Text(strings::kTemplatePorts), s.snmpPortCount);
    text += line;
  }
  if (s.trapEnabled != 0) {
    line.Format(Text(strings::kSummaryTraps), static_cast<const WCHAR*>(Text(strings::kEnabled)), s.trapPort,
                static_cast<const WCHAR*>(Text(ProtocolText(s.trapProtocol))),
                static_cast<const WCHAR*>(Masked(s.trapCommunity)), s.trapEventQueueLength, s.trapFieldCount);
    text += line;
  } else {
    text += Text(strings::kSummaryNoTraps);
  }
  if (s.networkAnalystEnabled != 0) {
    line.Format(Text(strings::kSummaryAnalyst), static_cast<const WCHAR*>(Text(strings::kEnabled)),
                s.networkAnalystNumPorts, s.portStatusLimit0, s.portStatusLimit1,
                s.networkAnalystNumberPointsMovingAverage,
                static_cast<const WCHAR*>(s.excludePorts.IsEmpty() ? Text(strings::kTemplateNone) : s.excludePorts));
    text += line;
  } else {
    text += Text(strings::kSummaryNoAnalyst);
  }
}

SnmpDeviceSettings SettingsOf(CDevice* device) {
  if (device != nullptr) {
    if (auto* prop = dynamic_cast<CSnmpDeviceProp*>(device->GetCustomProp())) return prop->Get();
  }
  return SnmpDeviceSettings{};
}

}  // namespace nx::snmp
