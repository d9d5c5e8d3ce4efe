// A port's site in a driver: its channel context (the channel, the driver's flags and
// settings, the module's folder) and the context's receive path to the driver.
#pragma once

#include "drivers/vallib_3/ports/driver_port_log.h"
#include "drivers/vallib_3/ports/port_site.h"

class CChannelContext;
class CPortReceiver;

class CContextPortSite final : public CPortSite {
 public:
  CContextPortSite(CChannelContext& context, CPortReceiver& receiver);

  CChannel* Channel() override;
  void Deliver(const BYTE* bytes, DWORD count) override;
  DWORD DriverFlags() const override;
  DWORD ReadSetting(const WCHAR* name, DWORD fallback) override;
  std::u16string ModuleFolder() override;
  CPortLog& Log() override { return m_log; }

 private:
  CChannelContext& m_context;
  CPortReceiver& m_receiver;
  CDriverPortLog m_log;
};
