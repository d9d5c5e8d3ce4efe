#include "drivers/vallib_3/ports/driver_port_log.h"

#include <string>

#include "drivers/vallib_3/services.h"

namespace {

// Port names appear in the short form "COM<n>" in every message.
std::u16string ShortName(LONG port) {
  const std::string digits = std::to_string(port);
  return u"COM" + std::u16string(digits.begin(), digits.end());
}

const WCHAR* TextOrEmpty(const WCHAR* text) { return text != nullptr ? text : u""; }

}  // namespace

void CDriverPortLog::PortMissing(LONG port) { FwLogMessage(1007, ShortName(port).c_str()); }

void CDriverPortLog::PortInUse(LONG port) { FwLogMessage(1002, ShortName(port).c_str()); }

void CDriverPortLog::PortOpenFailed(LONG port, DWORD error) {
  FwLogMessage(1008, ShortName(port).c_str(), static_cast<int>(error));
}

void CDriverPortLog::CommParamsFailed(LONG port, DWORD error) {
  FwLogMessage(1003, static_cast<int>(port), static_cast<int>(error));
}

void CDriverPortLog::LineError(LONG port, const WCHAR* flags) {
  FwLogMessage(2002, static_cast<int>(port), TextOrEmpty(flags));
}

void CDriverPortLog::IoThreadFailed() { FwLogMessage(1006); }

void CDriverPortLog::WinsockMissing() { FwLogMessage(1009); }

void CDriverPortLog::WinsockStartupFailed(int error) { FwLogMessage(1010, error); }

void CDriverPortLog::WinsockCleanupFailed(int error) { FwLogMessage(1011, error); }

void CDriverPortLog::AdapterBindFailed(const WCHAR* adapter) { FwLogMessage(1012, TextOrEmpty(adapter)); }

void CDriverPortLog::ChannelBindFailed(const WCHAR* adapter, int port, const WCHAR* channel) {
  FwLogMessage(1013, TextOrEmpty(adapter), port, TextOrEmpty(channel));
}
