// An OPC settings category as the program's settings list keeps it: one ini section, loaded and
// saved whole.
#pragma once

#include "server/opc/ini_section.h"

namespace nx::opc {

class OpcSettingsCategory {
 public:
  virtual ~OpcSettingsCategory() = default;
  virtual const char16_t* Section() const = 0;
  virtual void Load(const IniSection& ini) = 0;
  virtual void Save(const IniSection& ini) const = 0;
};

}  // namespace nx::opc
