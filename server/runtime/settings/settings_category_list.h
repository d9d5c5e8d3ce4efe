// The list of every settings category registered at run time. It hands each category the
// path of the ini file, loads it on registration and shows the settings dialog: a property
// sheet with one page per category, in registration order. The list does not own the
// categories (each is a member of its owner); registration happens during start-up and
// while servers and plug-in hosts start, so the list takes no lock.
#pragma once

#include <memory>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CWnd;

namespace nx::settings {

class CSettingsCategory;

class CSettingsCategoryList {
 public:
  static constexpr UINT kGrowBy = 16;

  CSettingsCategoryList() = default;
  CSettingsCategoryList(const CSettingsCategoryList&) = delete;
  CSettingsCategoryList& operator=(const CSettingsCategoryList&) = delete;

  // Called once at start-up before the first registration: categories keep a pointer to
  // this path.
  void SetIniPath(const WCHAR* path) { m_iniPath = path; }
  const CString& GetIniPath() const { return m_iniPath; }

  // Appends the category (the array grows by 16 entries when full), gives it the ini
  // path and loads it at once.
  void Register(CSettingsCategory* category);

  UINT GetCount() const { return m_count; }
  UINT GetCapacity() const { return m_capacity; }
  CSettingsCategory* GetAt(UINT index) const { return index < m_count ? m_categories[index] : nullptr; }

  // Runs the settings dialog modally: one page per category that supplies one. The
  // sheet's Help button hands the command to the active page, which shows its own help.
  void ShowSettings(CWnd* parent);

 private:
  UINT m_count = 0;
  UINT m_capacity = 0;
  std::unique_ptr<CSettingsCategory*[]> m_categories;
  CString m_iniPath;
};

}  // namespace nx::settings
