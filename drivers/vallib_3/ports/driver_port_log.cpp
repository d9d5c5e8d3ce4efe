#include "drivers/vallib_3/ports/driver_port_log.h"

#include <string>

#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/services.h"

namespace {

// Port names appear in the short form "COM<n>" in every message.
std::u16string ShortName(LONG port) {
  const std::string digits = std::to_string(port);
  return u"COM" + std::u16string(digits.begin(), digits.end());
}

const WCHAR* TextOrEmpty(const WCHAR* text) { return text != nullptr ? text : u""; }

}  // namespace

void CDriverPortLog::PortMissing(LONG port) {
  FwLogMessage(nx::framework_strings::kPortMissing, ShortName(port).c_str());
}

void CDriverPortLog::PortInUse(LONG port) { FwLogMessage(nx::framework_strings::kPortInUse, ShortName(port).c_str()); }

void CDriverPortLog::PortOpenFailed(LONG port, DWORD error) {
  FwLogMessage(nx::framework_strings::kPortOpenFailed, ShortName(port).c_str(), static_cast<int>(error));
}

void CDriverPortLog::CommParamsFailed(LONG port, DWORD error) {
  FwLogMessage(nx::framework_strings::kCommParametersFailed, static_cast<int>(port), static_cast<int>(error));
}

void CDriverPortLog::LineError(LONG port, const WCHAR* flags) {
  FwLogMessage(nx::framework_strings::kCommunicationsError, static_cast<int>(port), TextOrEmpty(flags));
}

void CDriverPortLog::IoThreadFailed() { FwLogMessage(nx::framework_strings::kIoThreadFailed); }

void CDriverPortLog::WinsockMissing() { FwLogMessage(nx::framework_strings::kWinsockMissing); }

void CDriverPortLog::WinsockStartupFailed(int error) {
  FwLogMessage(nx::framework_strings::kWinsockStartupFailed, error);
}

void CDriverPortLog::WinsockCleanupFailed(int error) {
  FwLogMessage(nx::framework_strings::kWinsockCleanupFailed, error);
}

void CDriverPortLog::AdapterBindFailed(const WCHAR* adapter) {
  FwLogMessage(nx::framework_strings::kAdapterBindFailed, TextOrEmpty(adapter));
}

void CDriverPortLog::ChannelBindFailed(const WCHAR* adapter, int port, const WCHAR* channel) {
  FwLogMessage(nx::framework_strings::kAdapterPortBindFailed, TextOrEmpty(adapter), port, TextOrEmpty(channel));
}
