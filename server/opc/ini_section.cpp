/*
 * Passes each call straight to the profile functions with the stored path and section, so no value
 * is kept between calls.
 */
#include "server/opc/ini_section.h"

#include "platform/registry/profile.h"

namespace nx::opc {

int IniSection::ReadInt(const char16_t* key, int fallback) const {
  return static_cast<int>(GetPrivateProfileInt(m_section.c_str(), key, fallback, m_path.c_str()));
}

bool IniSection::WriteInt(const char16_t* key, int value) const {
  return registry::WriteProfileInt(m_section.c_str(), key, value, m_path.c_str()) != FALSE;
}

}  // namespace nx::opc
