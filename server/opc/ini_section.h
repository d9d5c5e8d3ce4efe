// One section of the program's ini file, read and written as integers: the storage of the OPC
// settings categories.
#pragma once

#include <string>

namespace nx::opc {

class IniSection {
 public:
  IniSection(std::u16string path, std::u16string section) : m_path(std::move(path)), m_section(std::move(section)) {}

  // The key's integer value, or `fallback` when the key is missing.
  int ReadInt(const char16_t* key, int fallback) const;
  // Writes the value as decimal text ("%d").
  bool WriteInt(const char16_t* key, int value) const;

 private:
  std::u16string m_path;
  std::u16string m_section;
};

}  // namespace nx::opc
