// A settings category: one section of the server's ini file, loaded when the category is
// registered with the category list and saved when its owner asks, all of its keys in one
// write of the file. Load and Save of every category run under the category's lock; pages
// and owners read the members directly.
#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/registry/profile.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

class CPropertyPage;

namespace nx::settings {

class CSettingsCategory {
 public:
  explicit CSettingsCategory(const WCHAR* section) : m_section(section) {}
  virtual ~CSettingsCategory() = default;
  CSettingsCategory(const CSettingsCategory&) = delete;
  CSettingsCategory& operator=(const CSettingsCategory&) = delete;

  // Reads every key of the section, applying the category's defaults and ranges, from one
  // reading of the ini file.
  void Load();
  // Writes the category's keys to the section, replacing the ini file once.
  void Save();
  // A new page bound to this category for the settings dialog, or null when it has none.
  virtual CPropertyPage* CreatePropertyPage() = 0;

  // Null until the category is registered.
  const CString* GetIniPath() const { return m_iniPath; }
  void SetIniPath(const CString* iniPath) { m_iniPath = iniPath; }

 protected:
  // Reads the category's keys through ReadString, ReadInt and ReadIntInRange, which serve it
  // alone; called by Load under the category's lock.
  virtual void LoadKeys() = 0;
  // The key's value, cut to 254 characters; `defaultValue` for a missing key or file.
  CString ReadString(const WCHAR* key, const WCHAR* defaultValue) const;
  // The key's decimal value (the platform's integer reading), or `defaultValue`.
  int ReadInt(const WCHAR* key, int defaultValue) const;
  // The key's value read unsigned when it lies in [low, high]; else (and for a missing key)
  // `defaultValue`.
  DWORD ReadIntInRange(const WCHAR* key, DWORD low, DWORD high, DWORD defaultValue) const;
  // Names the category's keys and their values through WriteString and WriteInt; called by
  // Save under the category's lock.
  virtual void SaveKeys() = 0;
  // The key's value (not null) for the save under way; write failures are not reported.
  void WriteString(const WCHAR* key, const WCHAR* value);
  // Written unsigned ("%u"): -1 and 4294967295 give the same text.
  void WriteInt(const WCHAR* key, int value);

  nx::sync::OrderedMutex& Lock() { return m_lock; }

 private:
  const WCHAR* IniFile() const;

  CString m_section;
  const CString* m_iniPath = nullptr;
  std::optional<nx::registry::ProfileSnapshot> m_loading;  // the file as the load under way read it
  std::vector<nx::registry::ProfileKey> m_saved;           // the keys of the save under way
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kSettingsCategory};
};

}  // namespace nx::settings
