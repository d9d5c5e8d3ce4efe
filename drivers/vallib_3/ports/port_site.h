// What a port needs of the driver around it: the server's channel, the way to the driver's
// receive hook, the driver's flags and settings, the folder of the driver module and the
// log. In a driver the channel context provides it (context_port_site.h).
#pragma once

#include <string>

#include "platform/win/types.h"

class CChannel;
class CPortLog;

class CPortSite {
 public:
  virtual ~CPortSite() = default;

  // The channel the port serves; its diagnostics hear every frame sent and received.
  virtual CChannel* Channel() = 0;
  // Hands received bytes to the driver one by one, with the number still to come
  // (drv_ReceiveByte). An exception from the driver's hook passes through.
  virtual void Deliver(const BYTE* bytes, DWORD count) = 0;
  // The driver's flag word.
  virtual DWORD DriverFlags() const = 0;
  // A REG_DWORD setting of the driver's key, or `fallback`.
  virtual DWORD ReadSetting(const WCHAR* name, DWORD fallback) = 0;
  // The folder of the driver module, ending with a separator.
  virtual std::u16string ModuleFolder() = 0;
  virtual CPortLog& Log() = 0;
};
