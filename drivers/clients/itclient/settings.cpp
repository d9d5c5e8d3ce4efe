#include "drivers/clients/itclient/settings.h"

#include <array>

#include "common/contract/device.h"
#include "drivers/clients/itclient/connection.h"
#include "drivers/clients/itclient/strings.h"
#include "drivers/vallib_3/services.h"

namespace nx::itclient {
namespace {

using kit::Member;
using kit::RecordKind;
using S = DeviceSettings;

// The binary record after the base words; the XML carries none of the settings.
constexpr auto kFields = std::array{
    Member(&S::importMethod).InRecord(RecordKind::Dword, 0, 1),
    Member(&S::projectFolder).InRecord(RecordKind::Text, 1),
    Member(&S::csvFile).InRecord(RecordKind::Text, 2, 1),
    Member(&S::importOptions).InRecord(RecordKind::Dword, 3),
    Member(&S::tagNaming).InRecord(RecordKind::Dword, 4, 2),
    Member(&S::updateMode).InRecord(RecordKind::Dword, 5),
    Member(&S::maxActiveTime).InRecord(RecordKind::Dword, 6),
    Member(&S::deleteInactive).InRecord(RecordKind::Dword, 7),
};
constexpr kit::Schema<S> kSchema{kFields, CInTouchDeviceSettings::kVersion};
constexpr kit::PropRules kRules{.inUse = kit::InUse::Ignore};

S Defaults() {
  S settings;
  settings.tagNaming = FwReadRegistryDword(kTagNamingValue, kNamingEnhanced);
  return settings;
}

S CopyOf(CInTouchDeviceSettings* source) { return source != nullptr ? source->Get() : Defaults(); }

CString Text(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

CInTouchDeviceSettings::CInTouchDeviceSettings(CTableObj* owner, CInTouchDeviceSettings* source)
    : SchemaProp(owner, kSchema, kRules, CopyOf(source)),
      m_connection(source != nullptr ? source->m_connection : std::make_shared<CPointAccessConnection>()) {
  if (source != nullptr) SetVersion(source->GetVersion());
}

CInTouchDeviceSettings::~CInTouchDeviceSettings() = default;

void CInTouchDeviceSettings::SetImportMethod(std::uint32_t method) { ChangeMember(&S::importMethod, method); }
void CInTouchDeviceSettings::SetProjectFolder(const std::u16string& folder) { ChangeMember(&S::projectFolder, folder); }
void CInTouchDeviceSettings::SetCsvFile(const std::u16string& file) { ChangeMember(&S::csvFile, file); }

void CInTouchDeviceSettings::SetIncludeDescriptions(bool include) {
  const std::uint32_t options = Inspect([](const S& s) { return s.importOptions; });
  ChangeMember(&S::importOptions, include ? options | kOptionDescriptions : options & ~kOptionDescriptions);
}

void CInTouchDeviceSettings::SetSystemTags(std::uint32_t value) {
  const std::uint32_t options = Inspect([](const S& s) { return s.importOptions; });
  ChangeMember(&S::importOptions,
               (options & ~kOptionSystemTagsMask) | ((value << kOptionSystemTagsShift) & kOptionSystemTagsMask));
}

void CInTouchDeviceSettings::SetTagNaming(std::uint32_t naming) {
  if (ChangeMember(&S::tagNaming, naming)) FwWriteRegistryDword(kTagNamingValue, naming);
}

void CInTouchDeviceSettings::SetUpdateMode(std::uint32_t mode) { ChangeMember(&S::updateMode, mode); }
void CInTouchDeviceSettings::SetMaxActiveTime(std::uint32_t ms) { ChangeMember(&S::maxActiveTime, ms); }
void CInTouchDeviceSettings::SetDeleteInactive(bool remove) {
  ChangeMember(&S::deleteInactive, std::uint32_t{remove ? 1u : 0u});
}

void CInTouchDeviceSettings::Describe(CString& text) { AppendSummaryPart(text, Get()); }

void CInTouchDeviceSettings::AppendSummaryPart(CString& text, const S& s) {
  if (s.importMethod == kImportCsv) {
    text.AppendFormat(Text(strings::kSummaryCsvFile), CString(s.csvFile.c_str()));
  } else if (s.importMethod == kImportProject) {
    if (s.projectFolder.empty()) {
      text += Text(strings::kSummaryCurrentProject);
    } else {
      text.AppendFormat(Text(strings::kSummaryProject), CString(s.projectFolder.c_str()));
    }
  }
  text += Text(s.IncludeDescriptions() ? strings::kSummaryDescriptions : strings::kSummaryNoDescriptions);
  text += Text(s.SystemTags() != 0 ? strings::kSummarySystemTags : strings::kSummaryNoSystemTags);
  if (s.tagNaming == kNamingLegacy || s.tagNaming == kNamingEnhanced) {
    text.AppendFormat(Text(strings::kSummaryNaming),
                      Text(s.tagNaming == kNamingLegacy ? strings::kNamingLegacy : strings::kNamingEnhanced));
  }
  constexpr UINT kModeTexts[] = {strings::kSummaryPoll, strings::kSummaryNotify, strings::kSummaryCombination};
  if (s.updateMode <= kUpdateCombination) text += Text(kModeTexts[s.updateMode]);
  if (s.updateMode == kUpdatePoll || s.updateMode == kUpdateCombination) {
    text.AppendFormat(Text(strings::kSummaryMaxActiveTime), static_cast<int>(s.maxActiveTime));
  }
  if (s.updateMode == kUpdatePoll) {
    text += Text(s.deleteInactive != 0 ? strings::kSummaryDeleteInactive : strings::kSummaryKeepInactive);
  }
}

void CInTouchDeviceSettings::FixUpRecord(S& s, WORD version) {
  // Fields an older record does not hold read as 0 or empty.
  if (version < 1) {
    s.importMethod = kImportProject;
    s.csvFile.clear();
  }
  if (version < 2) s.tagNaming = kNamingLegacy;
}

CInTouchDeviceSettings* SettingsOf(CDevice* device) {
  return device != nullptr ? dynamic_cast<CInTouchDeviceSettings*>(device->GetCustomProp()) : nullptr;
}

}  // namespace nx::itclient
