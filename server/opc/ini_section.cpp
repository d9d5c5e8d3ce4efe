#include "server/opc/ini_section.h"

#include "platform/registry/profile.h"

namespace nx::opc {

int IniSection::ReadInt(const char16_t* key, int fallback) const {
  return static_cast<int>(GetPrivateProfileInt(section_.c_str(), key, fallback, path_.c_str()));
}

bool IniSection::WriteInt(const char16_t* key, int value) const {
  return registry::WriteProfileInt(section_.c_str(), key, value, path_.c_str()) != FALSE;
}

}  // namespace nx::opc
