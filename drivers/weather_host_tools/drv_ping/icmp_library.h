// The ICMP library the ping driver loads by path from the system directory, and its three echo
// functions. Until they are bound, the driver's channels take no request.
#pragma once

#include "drivers/vallib_3/extension_dll.h"
#include "drivers/weather_host_tools/drv_ping/echo.h"
#include "platform/mfc/cstring.h"

namespace nx::ping {

// "Unable to load required file '%s'. This driver will not be operational."
inline constexpr DWORD kMsgLibraryMissing = 1504;
// "Required functionality of icmp.dll is not found."
inline constexpr DWORD kMsgFunctionMissing = 1505;

class CIcmpLibrary : public CExtensionDll {
 public:
  // The system directory and "\icmp.dll"; empty when the system directory cannot be read.
  static CString LibraryPath();

  // Loads the library and binds its functions: 0, or the message that says what is missing.
  DWORD Bind(const CString& path);
  bool IsBound() const { return m_bound; }
  const IcmpFunctions& Functions() const { return m_functions; }

 private:
  IcmpFunctions m_functions;
  bool m_bound = false;
};

}  // namespace nx::ping
