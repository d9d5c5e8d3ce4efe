// An OPC settings category as the program's settings list keeps it: one section of the
// program's ini file, loaded and saved whole. The list gives the category its ini file when it
// registers it.
#pragma once

#include <string>
#include <utility>

#include "server/opc/ini_section.h"

namespace nx::opc {

class OpcSettingsCategory {
 public:
  virtual ~OpcSettingsCategory() = default;
  virtual const char16_t* Section() const = 0;

  void SetIniPath(std::u16string path) { m_iniPath = std::move(path); }
  const std::u16string& IniPath() const { return m_iniPath; }

  void Load() { LoadFrom(IniSection(m_iniPath, Section())); }
  // A category that no list has registered has no file to be saved to.
  void Save() const {
    if (!m_iniPath.empty()) SaveTo(IniSection(m_iniPath, Section()));
  }

 protected:
  virtual void LoadFrom(const IniSection& ini) = 0;
  virtual void SaveTo(const IniSection& ini) const = 0;

 private:
  std::u16string m_iniPath;
};

}  // namespace nx::opc
