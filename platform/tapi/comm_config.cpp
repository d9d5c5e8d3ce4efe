#include "platform/tapi/comm_config.h"

#include <cstring>
#include <optional>

#include "platform/tapi/provider.h"
#include "platform/win/last_error.h"

namespace {

using nx::tapi::Connection;

std::optional<Connection> ConnectionOfHandle(HANDLE port) {
  const auto* serialPort = static_cast<const nx::serial::SerialPort*>(port);
  const auto device = nx::tapi::Provider::Get().LineOfPort(serialPort);
  if (device == nullptr) return std::nullopt;
  return device->ConnectionOf(serialPort);
}

DCB DcbOf(const nx::serial::PortSettings& settings) {
  DCB dcb{};
  dcb.DCBlength = sizeof(DCB);
  dcb.BaudRate = settings.baudRate;
  dcb.ByteSize = settings.dataBits;
  dcb.Parity = static_cast<BYTE>(settings.parity);  // the same order: none, odd, even, mark, space
  dcb.StopBits = static_cast<BYTE>(settings.stopBits);
  return dcb;
}

MODEMSETTINGS ModemSettingsOf(const nx::tapi::ModemResult& result) {
  MODEMSETTINGS modem{};
  modem.dwActualSize = sizeof(MODEMSETTINGS);
  modem.dwRequiredSize = sizeof(MODEMSETTINGS);
  modem.dwNegotiatedDCERate = result.rate;
  modem.dwNegotiatedModemOptions =
      (result.compression ? MDM_COMPRESSION : 0) | (result.errorControl ? MDM_ERROR_CONTROL : 0);
  return modem;
}

}  // namespace

BOOL GetCommConfig(HANDLE port, COMMCONFIG* config, DWORD* size) {
  const std::optional<Connection> connection = ConnectionOfHandle(port);
  if (!connection) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  constexpr DWORD kNeeded = sizeof(COMMCONFIG) + sizeof(MODEMSETTINGS);
  if (size == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (config == nullptr || *size < kNeeded) {
    *size = kNeeded;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  COMMCONFIG head{};
  head.dwSize = kNeeded;
  head.wVersion = 1;
  head.dcb = DcbOf(connection->port);
  head.dwProviderSubType = PST_MODEM;
  head.dwProviderOffset = sizeof(COMMCONFIG);
  head.dwProviderSize = sizeof(MODEMSETTINGS);
  const MODEMSETTINGS modem = ModemSettingsOf(connection->result);
  auto* bytes = reinterpret_cast<BYTE*>(config);
  std::memcpy(bytes, &head, sizeof head);
  std::memcpy(bytes + sizeof head, &modem, sizeof modem);
  *size = kNeeded;
  return TRUE;
}

BOOL SetCommMask(HANDLE port, DWORD) {
  if (nx::tapi::Provider::Get().LineOfPort(static_cast<const nx::serial::SerialPort*>(port)) != nullptr) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

BOOL CloseCommHandle(HANDLE port) { return SetCommMask(port, 0); }
