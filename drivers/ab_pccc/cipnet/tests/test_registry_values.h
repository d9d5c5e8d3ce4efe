// The driver's registry values as the settings objects of the unit tests read them: a table
// of the test's own, empty until a test seeds it.
#pragma once

#include <map>
#include <string>

#include "drivers/ab_pccc/cipnet/settings/driver_services.h"

namespace nx::cipnet::testing {

inline std::map<std::u16string, DWORD>& RegistryValues() {
  static std::map<std::u16string, DWORD> values;
  return values;
}

inline DriverServices TestServices() {
  return {.readRegistryDword =
              [](const WCHAR* name, DWORD fallback) {
                const auto found = RegistryValues().find(name);
                return found != RegistryValues().end() ? found->second : fallback;
              },
          .writeRegistryDword =
              [](const WCHAR* name, DWORD value) {
                RegistryValues()[name] = value;
                return true;
              },
          .logText = nullptr};
}

// Seeds values for a scope and leaves the table empty afterwards.
class SeededRegistry {
 public:
  SeededRegistry(std::initializer_list<std::pair<const std::u16string, DWORD>> values) { RegistryValues() = values; }
  ~SeededRegistry() { RegistryValues().clear(); }
};

}  // namespace nx::cipnet::testing
