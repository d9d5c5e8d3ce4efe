// The "General" settings category: the server's general options. The application object
// registers it first and saves it at exit; its page edits the options a user may change,
// while "SetProcessHighPriority", "SetProcessAffinityMask" and "TTL Cache (sec)" are read
// from the ini file only and never written. The category is the one source of the options
// the rest of the server asks for: the model's settings questions ("CSV Delimiter", "TTL
// Cache (sec)") and the confirmation of deletions; the application installs it for both.
#pragma once

#include <functional>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/runtime/settings/settings_category.h"
#include "server/widgets/confirm_deletions.h"

namespace nx::settings {

class CGeneralSettings final : public CSettingsCategory,
                               public nx::model::host::Settings,
                               public nx::widgets::ConfirmDeletionsSource {
 public:
  static constexpr int kExitOptionCount = 4;
  static constexpr DWORD kMinExitTimeout = 3;
  static constexpr DWORD kMaxExitTimeout = 30;
  static constexpr DWORD kDefaultExitTimeout = 10;
  static constexpr DWORD kMinMruCount = 1;
  static constexpr DWORD kMaxMruCount = 16;
  static constexpr DWORD kDefaultMruCount = 8;
  static constexpr DWORD kDefaultResolverCacheSeconds = 30;
  // The edition without a save prompt and without a "General" page.
  static constexpr int kEditionWithoutSavePrompt = 21;

  // `editionCode`: what the resource file's edition query answered.
  explicit CGeneralSettings(int editionCode = 0);

  CPropertyPage* CreatePropertyPage() override;

  // Sets "MRU Count"; a change tells the listener, which resizes the list of recently used
  // projects.
  void SetMruCount(DWORD count);
  void SetMruCountListener(std::function<void(DWORD)> listener) { m_mruCountListener = std::move(listener); }

  // nx::model::host::Settings
  DWORD GetResolverCacheSeconds() override { return resolverCacheSeconds; }
  WCHAR GetCsvDelimiter() override { return csvDelimiter; }
  // nx::widgets::ConfirmDeletionsSource
  bool ConfirmDeletions() override { return confirmDelete; }

  bool confirmDelete = true;
  bool confirmDisconnect = true;
  bool promptSaveChanges = true;
  bool backupProjectOnSave = false;
  int exitOption = 0;
  DWORD exitTimeoutSeconds = kDefaultExitTimeout;
  DWORD mruCount = kDefaultMruCount;
  CString defaultProject;
  WCHAR csvDelimiter = u',';
  bool processHighPriority = false;
  DWORD processAffinityMask = 0;
  DWORD resolverCacheSeconds = kDefaultResolverCacheSeconds;

 private:
  void LoadKeys() override;
  void SaveKeys() override;
  int m_editionCode;
  std::function<void(DWORD)> m_mruCountListener;
};

}  // namespace nx::settings
