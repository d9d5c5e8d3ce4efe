// What the settings objects and statistics of the driver ask of the framework, handed to them
// so that they run without a loaded module in tests: the driver's registry values and the
// server's log.
#pragma once

#include "platform/win/types.h"

namespace nx::cipnet {

struct DriverServices {
  // The value of that name under the driver's registry key, or the default.
  DWORD (*readRegistryDword)(const WCHAR* name, DWORD defaultValue) = nullptr;
  bool (*writeRegistryDword)(const WCHAR* name, DWORD value) = nullptr;
  // A ready text to the server's log (0 information, 1 warning, 2 error).
  int (*logText)(const WCHAR* text, int eventType) = nullptr;

  DWORD ReadDword(const WCHAR* name, DWORD defaultValue) const {
    return readRegistryDword != nullptr ? readRegistryDword(name, defaultValue) : defaultValue;
  }
  void WriteDword(const WCHAR* name, DWORD value) const {
    if (writeRegistryDword != nullptr) writeRegistryDword(name, value);
  }
  void Log(const WCHAR* text, int eventType = 0) const {
    if (logText != nullptr) logText(text, eventType);
  }
};

// The registry values the driver reads.
inline constexpr const WCHAR* kRegistryCreateStatisticsTags = u"CreateStatisticsTags";
inline constexpr const WCHAR* kRegistryEniLogixPort = u"ENILogixPort";
inline constexpr const WCHAR* kRegistryDefaultProtocolType = u"DefaultProtocolType";
inline constexpr const WCHAR* kRegistryTagHierarchy = u"TagHierarchy";

}  // namespace nx::cipnet
