#include "drivers/honeywell_roc/common/roc/settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "common/tables/record_fields.h"
#include "drivers/honeywell_roc/common/roc/strings.h"
#include "drivers/kit/clock/sync_xml.h"
#include "drivers/kit/settings/xml_elements.h"
#include "drivers/vallib_3/services.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "platform/win/time.h"

namespace nx::roc {
namespace {

using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;
using S = RocDeviceSettings;
namespace records = tables::records;
namespace xml = kit::xml_elements;

constexpr const WCHAR* kTagImport = u"TagImportSettings";
constexpr const WCHAR* kAddresses = u"AddressSpecification";
constexpr const WCHAR* kOperator = u"OperatorIdentification";
constexpr const WCHAR* kOperatorIdElement = u"OperatorID";
constexpr const WCHAR* kSealedPasswordElement = u"OperatorPasswordSealed";
constexpr const WCHAR* kMaskedPasswordElement = u"OperatorPasswordE";
constexpr const WCHAR* kPlainPasswordElement = u"OperatorPassword";
constexpr const WCHAR* kUseLevelElement = u"UseOperatorAccessLevel";
constexpr const WCHAR* kLevelElement = u"OperatorAccessLevel";
constexpr const WCHAR* kUtcElement = u"UseUTC";
constexpr const WCHAR* kDefaultOperatorIdValue = u"DefaultOperatorID";
constexpr const WCHAR* kDefaultPasswordValue = u"DefaultOperatorPassword";
constexpr const WCHAR* kPasswordKeyFile = u"roc_password.key";
constexpr const WCHAR* kDefaultOperatorId = u"LOI";
constexpr WORD kUtcSince = 1;
constexpr WORD kAccessLevelSince = 2;
constexpr WORD kMaskedSince = 2;
constexpr WORD kSealedSince = 3;
constexpr int kNoon = 12;

CString PasswordText(std::uint32_t number) {
  CString text;
  text.Format(u"%u", static_cast<unsigned>(std::min<std::uint32_t>(number, kHighestPassword)));
  return text;
}

// The daily time as the record keeps it: a SYSTEMTIME whose day is that of the last good daily
// synchronisation.
void ReadDailyTime(CFile* file, WORD /*version*/, S& s) {
  std::array<WORD, sizeof(SYSTEMTIME) / sizeof(WORD)> words{};
  for (WORD& word : words) word = records::Read<WORD>(file);
  s.hour = static_cast<std::uint16_t>(words[4] % 24);
  s.minute = static_cast<std::uint16_t>(words[5] % 60);
  s.second = static_cast<std::uint16_t>(words[6] % 60);
  s.lastSyncDay = words[3];
}
void WriteDailyTime(CFile* file, const S& s) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const std::array<WORD, 8> words{now.wYear, now.wMonth, now.wDayOfWeek, s.lastSyncDay, s.hour, s.minute, s.second, 0};
  for (const WORD word : words) records::Write<WORD>(file, word);
}
bool SameDailyTime(const S& a, const S& b) {
  return a.hour == b.hour && a.minute == b.minute && a.second == b.second && a.lastSyncDay == b.lastSyncDay;
}
void CopyDailyTime(const S& from, S& to) {
  to.hour = from.hour;
  to.minute = from.minute;
  to.second = from.second;
  to.lastSyncDay = from.lastSyncDay;
}
constexpr kit::RecordPart<S> kDailyTimePart{ReadDailyTime, WriteDailyTime, SameDailyTime, CopyDailyTime};

// The password word of records before version 3: plain before version 2, masked in it.
void ReadPasswordWord(CFile* file, WORD version, S& s) {
  const auto word = records::Read<WORD>(file);
  s.password = PasswordText(version >= kMaskedSince ? static_cast<WORD>(word ^ kPasswordMask) : word);
}
void WriteNothing(CFile* /*file*/, const S& /*s*/) {}
bool SamePassword(const S& a, const S& b) { return a.password == b.password; }
void CopyPassword(const S& from, S& to) { to.password = from.password; }
constexpr kit::RecordPart<S> kPasswordWordPart{ReadPasswordWord, WriteNothing, SamePassword, CopyPassword};

// In the order of the XML; the slots give the record's order: the tag import file, the
// descriptions switch, the import state, the four addresses, store and forward and its six
// addresses, the interval, the method, the daily time, the operator ID, the password, the
// offline switch, the master and permissions files, then UTC and the access level.
constexpr auto kFields = std::to_array<Field<S>>({
    Member(&S::tagImportFile)
        .InRecord(RecordKind::Text, 1)
        .InXml(XmlKind::Text, kTagImport, u"TagImportFile")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse(),
    Member(&S::masterFile)
        .InRecord(RecordKind::Text, 21)
        .InXml(XmlKind::Text, kTagImport, u"DbaseMasterFilename")
        .WhileInUse(),
    Member(&S::permissionsFile)
        .InRecord(RecordKind::Text, 22)
        .InXml(XmlKind::Text, kTagImport, u"DbasePermsFilename")
        .WhileInUse(),
    Member(&S::displayDescription)
        .InRecord(RecordKind::Dword, 2)
        .InXml(XmlKind::Bool, kTagImport, u"DisplayDescription")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse(),
    Member(&S::offlineGeneration)
        .InRecord(RecordKind::Dword, 20)
        .InXml(XmlKind::Bool, kTagImport, u"DoOfflineTagGeneration")
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse(),
    Member(&S::importState).InRecord(RecordKind::Dword, 3).WhileInUse(),
    Member(&S::hostUnit).InRecord(RecordKind::Byte, 4).InXml(XmlKind::Number, kAddresses, u"HostUnit").AtMost(255),
    Member(&S::hostGroup).InRecord(RecordKind::Byte, 5).InXml(XmlKind::Number, kAddresses, u"HostGroup").AtMost(255),
    Member(&S::deviceUnit)
        .InRecord(RecordKind::Byte, 6)
        .InXml(XmlKind::Number, kAddresses, u"DestinationUnit")
        .AtMost(255),
    Member(&S::deviceGroup)
        .InRecord(RecordKind::Byte, 7)
        .InXml(XmlKind::Number, kAddresses, u"DestinationGroup")
        .AtMost(255),
    Member(&S::storeAndForward).InRecord(RecordKind::Dword, 8),
    Member(&S::forwardUnit1).InRecord(RecordKind::Byte, 9),
    Member(&S::forwardGroup1).InRecord(RecordKind::Byte, 10),
    Member(&S::forwardUnit2).InRecord(RecordKind::Byte, 11),
    Member(&S::forwardGroup2).InRecord(RecordKind::Byte, 12),
    Member(&S::forwardUnit3).InRecord(RecordKind::Byte, 13),
    Member(&S::forwardGroup3).InRecord(RecordKind::Byte, 14),
    Member(&S::intervalMinutes)
        .InRecord(RecordKind::Dword, 15)
        .Clamped(kit::kMinIntervalMinutes, kit::kMaxIntervalMinutes)
        .WhileInUse(),
    Member(&S::method).InRecord(RecordKind::Dword, 16).AtMost(2).WhileInUse(),
    kit::Part<S>().InPart(&kDailyTimePart, 17).WhileInUse(),
    Member(&S::operatorId).InRecord(RecordKind::Text, 18),
    kit::Part<S>().InPart(&kPasswordWordPart, 19, 0, kSealedSince),
    Member(&S::password).InRecord(RecordKind::Sealed, 19, kSealedSince).SealedFrom(kSealedSince),
    Member(&S::useUtc).InRecord(RecordKind::Dword, 23, kUtcSince).WhileInUse(),
    Member(&S::useAccessLevel).InRecord(RecordKind::Dword, 24, kAccessLevelSince),
    Member(&S::accessLevel).InRecord(RecordKind::Dword, 25, kAccessLevelSince).AtMost(kHighestAccessLevel),
});

constexpr kit::Schema<S> kSchema{.fields = kFields, .version = CRocDeviceSettings::kVersion};

S NewDevice() {
  S s;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  s.hour = now.wHour;
  s.minute = now.wMinute;
  s.second = now.wSecond;
  s.lastSyncDay = now.wDay;
  FwReadRegistryString(kDefaultOperatorIdValue, kDefaultOperatorId, s.operatorId);
  s.operatorId = s.operatorId.Left(3);
  s.operatorId.MakeUpper();
  s.password = PasswordText(FwReadRegistryDword(kDefaultPasswordValue, 0));
  return s;
}

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

template <class... Values>
void AppendLine(CString& text, UINT format, Values... values) {
  text.AppendFormat(static_cast<const WCHAR*>(Loaded(format)), values...);
}

}  // namespace

std::uint16_t RocDeviceSettings::PasswordNumber() const {
  const std::string digits(static_cast<const WCHAR*>(password),
                           static_cast<const WCHAR*>(password) + password.GetLength());
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc{} || end != digits.data() + digits.size() || number < 0 || number > kHighestPassword) return 0;
  return static_cast<std::uint16_t>(number);
}

CRocDeviceSettings::CRocDeviceSettings(CTableObj* device, std::u16string keyPath)
    : SchemaProp(device, kSchema, kit::PropRules{}, NewDevice()), m_sealing(std::move(keyPath)) {}

void CRocDeviceSettings::ClearImportState() {
  Modify([](S& s) { s.importState = 0; });
}

RocDeviceSettings CRocDeviceSettings::NewRecord() const {
  S s;
  // A project's element that lacks them shows no descriptions and generates online.
  s.displayDescription = false;
  return s;
}

bool CRocDeviceSettings::LoadXmlPart(CXmlFile* file, void* element, const WCHAR* prefix, S& s) {
  kit::SyncXml sync{.method = kit::SyncMethod::Disabled,
                    .intervalMinutes = s.intervalMinutes,
                    .hour = s.hour,
                    .minute = s.minute,
                    .second = s.second};
  bool utc = false;
  kit::ReadSyncXml(file, element, prefix, sync, [&](void* group) {
    CString text;
    if (xml::ReadText(file, group, prefix, kUtcElement, text)) utc = text.CompareNoCase(u"true") == 0 || text == u"1";
  });
  s.method = static_cast<std::uint32_t>(sync.method);
  s.intervalMinutes = sync.intervalMinutes;
  s.hour = static_cast<std::uint16_t>(sync.hour);
  s.minute = static_cast<std::uint16_t>(sync.minute);
  s.second = static_cast<std::uint16_t>(sync.second);
  s.useUtc = utc;

  s.operatorId = kDefaultOperatorId;
  s.password = PasswordText(0);
  s.useAccessLevel = false;
  s.accessLevel = 0;
  void* group = xml::Child(file, element, prefix, kOperator);
  if (group == nullptr) return true;
  CString text;
  std::int32_t number = 0;
  if (xml::ReadText(file, group, prefix, kOperatorIdElement, text)) s.operatorId = text;
  if (xml::ReadText(file, group, prefix, kSealedPasswordElement, text)) {
    s.password = m_sealing.Open(text);
  } else if (xml::ReadInt(file, group, prefix, kMaskedPasswordElement, number)) {
    s.password = PasswordText(static_cast<WORD>(number) ^ kPasswordMask);
  } else if (xml::ReadInt(file, group, prefix, kPlainPasswordElement, number)) {
    s.password = PasswordText(static_cast<std::uint32_t>(std::max(number, 0)));
  }
  if (xml::ReadInt(file, group, prefix, kUseLevelElement, number)) s.useAccessLevel = number != 0;
  if (xml::ReadInt(file, group, prefix, kLevelElement, number)) {
    s.accessLevel = static_cast<std::uint32_t>(std::clamp<std::int32_t>(number, 0, kHighestAccessLevel));
  }
  file->ReleaseElement(group);
  return true;
}

bool CRocDeviceSettings::SaveXmlPart(CXmlFile* file, void* element, const WCHAR* prefix, const S& s) {
  const kit::SyncXml sync{.method = s.Method(),
                          .intervalMinutes = s.intervalMinutes,
                          .hour = s.hour,
                          .minute = s.minute,
                          .second = s.second};
  bool ok = kit::WriteSyncXml(file, element, prefix, sync, [&](void* group) {
    return xml::WriteText(file, group, prefix, kUtcElement, s.useUtc ? u"true" : u"false");
  });
  const std::optional<CString> sealed = m_sealing.Seal(s.password);
  void* group = xml::Open(file, element, prefix, kOperator);
  if (group == nullptr || !sealed) return false;
  ok = xml::WriteText(file, group, prefix, kOperatorIdElement, s.operatorId) && ok;
  ok = xml::WriteText(file, group, prefix, kSealedPasswordElement, *sealed) && ok;
  ok = xml::WriteInt(file, group, prefix, kUseLevelElement, s.useAccessLevel ? 1 : 0) && ok;
  ok = xml::WriteInt(file, group, prefix, kLevelElement, static_cast<std::int32_t>(s.accessLevel)) && ok;
  file->ReleaseElement(group);
  return ok;
}

void CRocDeviceSettings::AppendSummaryPart(CString& text, const S& s) {
  if (s.offlineGeneration) {
    AppendLine(text, strings::kSummaryOffline);
    AppendLine(text, strings::kSummaryProjectFile, static_cast<const WCHAR*>(s.tagImportFile));
    AppendLine(text, strings::kSummaryMasterFile, static_cast<const WCHAR*>(s.masterFile));
    AppendLine(text, strings::kSummaryPermissionsFile, static_cast<const WCHAR*>(s.permissionsFile));
    AppendLine(text, strings::kSummaryDisplayDescriptions, s.displayDescription ? u"yes" : u"no");
  } else {
    AppendLine(text, strings::kSummaryOnline);
  }
  AppendLine(text, strings::kSummaryHostAddress, static_cast<int>(s.hostUnit));
  AppendLine(text, strings::kSummaryHostGroup, static_cast<int>(s.hostGroup));
  AppendLine(text, strings::kSummaryDestinationUnit, static_cast<int>(s.deviceUnit));
  AppendLine(text, strings::kSummaryDestinationGroup, static_cast<int>(s.deviceGroup));
  if (s.storeAndForward) {
    const std::array<std::pair<UINT, std::uint8_t>, 6> forward{{{strings::kSummaryFirstRocHost, s.forwardUnit1},
                                                                {strings::kSummaryFirstRocGroup, s.forwardGroup1},
                                                                {strings::kSummarySecondRocHost, s.forwardUnit2},
                                                                {strings::kSummarySecondRocGroup, s.forwardGroup2},
                                                                {strings::kSummaryThirdRocHost, s.forwardUnit3},
                                                                {strings::kSummaryThirdRocGroup, s.forwardGroup3}}};
    for (const auto& [id, value] : forward) AppendLine(text, id, static_cast<int>(value));
  } else {
    AppendLine(text, strings::kSummaryStoreAndForwardOff);
  }
  AppendLine(text, strings::kSummaryOperatorId, static_cast<const WCHAR*>(s.operatorId));
  if (s.useAccessLevel) {
    AppendLine(text, strings::kSummaryAccessLevelOn, static_cast<int>(s.accessLevel));
  } else {
    AppendLine(text, strings::kSummaryAccessLevelOff);
  }
  switch (s.Method()) {
    case kit::SyncMethod::Disabled:
      AppendLine(text, strings::kSummarySyncDisabled);
      return;
    case kit::SyncMethod::Interval:
      AppendLine(text, strings::kSummarySyncInterval, static_cast<int>(s.intervalMinutes));
      break;
    case kit::SyncMethod::Absolute:
      AppendLine(text, strings::kSummarySyncDaily, s.hour % kNoon == 0 ? kNoon : s.hour % kNoon,
                 static_cast<int>(s.minute), static_cast<int>(s.second), s.hour < kNoon ? u"AM" : u"PM");
      break;
  }
  AppendLine(text, s.useUtc ? strings::kSummaryUtc : strings::kSummaryLocalTime);
}

RocDeviceSettings RocSettingsOf(CCustomProp* prop) {
  auto* settings = dynamic_cast<CRocDeviceSettings*>(prop);
  return settings != nullptr ? settings->Get() : RocDeviceSettings{};
}

std::u16string PasswordKeyPath() {
  const std::u16string module = nx::resources::ModuleFileName(FwGetResourceHandle());
  return module.empty() ? std::u16string() : nx::paths::Join(nx::paths::Folder(module), kPasswordKeyFile);
}

}  // namespace nx::roc
