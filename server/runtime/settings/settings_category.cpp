/*
 * Moves one ini section between the file and a category's members. A load takes one snapshot of
 * the file, lets the derived class read its keys from it and then drops it. A save collects the
 * keys the derived class names and writes them in one call. Both hold the lock throughout, which
 * also guards the snapshot and the key list.
 */
#include "server/runtime/settings/settings_category.h"

#include <string>

#include "platform/registry/profile.h"

namespace nx::settings {
namespace {

// The read buffer of one value: a longer value comes back cut to one less than this.
constexpr DWORD kValueBufferChars = 255;

}  // namespace

const WCHAR* CSettingsCategory::IniFile() const {
  return m_iniPath != nullptr ? static_cast<const WCHAR*>(*m_iniPath) : u"";
}

void CSettingsCategory::Load() {
  std::lock_guard lock(m_lock);
  m_loading.emplace(IniFile());
  LoadKeys();
  m_loading.reset();
}

CString CSettingsCategory::ReadString(const WCHAR* key, const WCHAR* defaultValue) const {
  WCHAR buffer[kValueBufferChars] = {};
  const DWORD length = m_loading->GetString(m_section, key, defaultValue, buffer, kValueBufferChars);
  return CString(buffer, static_cast<int>(length));
}

int CSettingsCategory::ReadInt(const WCHAR* key, int defaultValue) const {
  return static_cast<int>(m_loading->GetInt(m_section, key, defaultValue));
}

DWORD CSettingsCategory::ReadIntInRange(const WCHAR* key, DWORD low, DWORD high, DWORD defaultValue) const {
  const auto value = static_cast<DWORD>(ReadInt(key, static_cast<int>(defaultValue)));
  // With a range of 3 to 30 and a default of 10, a stored 31 gives 10. A stored -1 becomes
  // 4294967295 and passes only if `high` reaches that far.
  return value >= low && value <= high ? value : defaultValue;
}

void CSettingsCategory::Save() {
  std::lock_guard lock(m_lock);
  m_saved.clear();
  SaveKeys();
  nx::registry::WriteProfileKeys(m_section, m_saved, IniFile());
  m_saved.clear();
}

void CSettingsCategory::WriteString(const WCHAR* key, const WCHAR* value) { m_saved.push_back({key, value}); }

void CSettingsCategory::WriteInt(const WCHAR* key, int value) {
  CString text;
  text.Format(u"%u", static_cast<unsigned>(value));
  WriteString(key, text);
}

}  // namespace nx::settings
