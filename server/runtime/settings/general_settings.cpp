#include "server/runtime/settings/general_settings.h"

#include <mutex>

#include "server/runtime/settings/general_settings_page.h"

namespace nx::settings {
namespace {

constexpr const WCHAR* kConfirmDelete = u"Confirm Delete";
constexpr const WCHAR* kConfirmDisconnect = u"Confirm Disconnect";
constexpr const WCHAR* kPromptSaveChanges = u"Prompt Save Changes";
constexpr const WCHAR* kBackupProjectOnSave = u"Backup Project On Save";
constexpr const WCHAR* kExitOptions = u"Exit Options";
constexpr const WCHAR* kExitTimeout = u"Exit Timeout";
constexpr const WCHAR* kMruCount = u"MRU Count";
constexpr const WCHAR* kDefaultProject = u"Default Project";
constexpr const WCHAR* kCsvDelimiter = u"CSV Delimiter";
constexpr const WCHAR* kHighPriority = u"SetProcessHighPriority";
constexpr const WCHAR* kAffinityMask = u"SetProcessAffinityMask";
constexpr const WCHAR* kResolverCache = u"TTL Cache (sec)";

// Exactly one character, ',' or ';'; anything else gives ','.
WCHAR DelimiterOf(const CString& text) {
  if (text.GetLength() == 1 && (text[0] == u',' || text[0] == u';')) return text[0];
  return u',';
}

}  // namespace

CGeneralSettings::CGeneralSettings(int editionCode) : CSettingsCategory(u"General"), m_editionCode(editionCode) {}

void CGeneralSettings::LoadKeys() {
  confirmDelete = ReadInt(kConfirmDelete, 1) != 0;
  confirmDisconnect = ReadInt(kConfirmDisconnect, 1) != 0;
  promptSaveChanges = ReadInt(kPromptSaveChanges, 1) != 0;
  if (m_editionCode == kEditionWithoutSavePrompt) promptSaveChanges = false;
  backupProjectOnSave = ReadInt(kBackupProjectOnSave, 0) != 0;
  exitOption = static_cast<int>(ReadIntInRange(kExitOptions, 0, kExitOptionCount - 1, 0));
  exitTimeoutSeconds = ReadIntInRange(kExitTimeout, kMinExitTimeout, kMaxExitTimeout, kDefaultExitTimeout);
  mruCount = ReadIntInRange(kMruCount, kMinMruCount, kMaxMruCount, kDefaultMruCount);
  defaultProject = ReadString(kDefaultProject, u"");
  csvDelimiter = DelimiterOf(ReadString(kCsvDelimiter, u","));
  processHighPriority = ReadInt(kHighPriority, 0) != 0;
  processAffinityMask = static_cast<DWORD>(ReadInt(kAffinityMask, static_cast<int>(processAffinityMask)));
  resolverCacheSeconds = static_cast<DWORD>(ReadInt(kResolverCache, kDefaultResolverCacheSeconds));
}

void CGeneralSettings::SaveKeys() {
  WriteInt(kConfirmDelete, confirmDelete ? 1 : 0);
  WriteInt(kConfirmDisconnect, confirmDisconnect ? 1 : 0);
  WriteInt(kPromptSaveChanges, promptSaveChanges ? 1 : 0);
  WriteInt(kBackupProjectOnSave, backupProjectOnSave ? 1 : 0);
  WriteInt(kExitOptions, exitOption);
  WriteInt(kExitTimeout, static_cast<int>(exitTimeoutSeconds));
  WriteInt(kMruCount, static_cast<int>(mruCount));
  WriteString(kDefaultProject, defaultProject);
  const WCHAR delimiter[2] = {csvDelimiter, 0};
  WriteString(kCsvDelimiter, delimiter);
}

void CGeneralSettings::SetMruCount(DWORD count) {
  if (count == mruCount) return;
  mruCount = count;
  if (m_mruCountListener) m_mruCountListener(count);
}

CPropertyPage* CGeneralSettings::CreatePropertyPage() {
  if (m_editionCode == kEditionWithoutSavePrompt) return nullptr;
  return new CGeneralSettingsPage(*this);
}

}  // namespace nx::settings
