// The port messages of a driver module, formatted from its string table (FwLogMessage).
#pragma once

#include "drivers/vallib_3/ports/port_log.h"

class CDriverPortLog final : public CPortLog {
 public:
  void PortMissing(LONG port) override;
  void PortInUse(LONG port) override;
  void PortOpenFailed(LONG port, DWORD error) override;
  void CommParamsFailed(LONG port, DWORD error) override;
  void LineError(LONG port, const WCHAR* flags) override;
  void IoThreadFailed() override;
  void WinsockMissing() override;
  void WinsockStartupFailed(int error) override;
  void WinsockCleanupFailed(int error) override;
  void AdapterBindFailed(const WCHAR* adapter) override;
  void ChannelBindFailed(const WCHAR* adapter, int port, const WCHAR* channel) override;
};
