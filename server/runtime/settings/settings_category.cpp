#include "server/runtime/settings/settings_category.h"

#include "platform/registry/profile.h"

namespace nx::settings {
namespace {

// The read buffer of one value: a longer value comes back cut to one less than this.
constexpr DWORD kValueBufferChars = 255;

}  // namespace

const WCHAR* CSettingsCategory::IniFile() const {
  return m_iniPath != nullptr ? static_cast<const WCHAR*>(*m_iniPath) : u"";
}

CString CSettingsCategory::ReadString(const WCHAR* key, const WCHAR* defaultValue) const {
  WCHAR buffer[kValueBufferChars] = {};
  const DWORD length = GetPrivateProfileString(m_section, key, defaultValue, buffer, kValueBufferChars, IniFile());
  return CString(buffer, static_cast<int>(length));
}

int CSettingsCategory::ReadInt(const WCHAR* key, int defaultValue) const {
  return static_cast<int>(GetPrivateProfileInt(m_section, key, defaultValue, IniFile()));
}

DWORD CSettingsCategory::ReadIntInRange(const WCHAR* key, DWORD low, DWORD high, DWORD defaultValue) const {
  const auto value = static_cast<DWORD>(ReadInt(key, static_cast<int>(defaultValue)));
  return value >= low && value <= high ? value : defaultValue;
}

BOOL CSettingsCategory::WriteString(const WCHAR* key, const WCHAR* value) const {
  return WritePrivateProfileString(m_section, key, value, IniFile());
}

BOOL CSettingsCategory::WriteInt(const WCHAR* key, int value) const {
  CString text;
  text.Format(u"%u", static_cast<unsigned>(value));
  return WriteString(key, text);
}

}  // namespace nx::settings
