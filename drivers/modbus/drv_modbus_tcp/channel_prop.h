// The settings object the server keeps with each channel of the driver: socket usage, the
// legacy communications time-out of old projects, and access to the driver-global settings
// of the driver's own Modbus server. Its record and XML come from a field table on the kit's
// settings schema.
#pragma once

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/modbus/drv_modbus_tcp/global_settings.h"
#include "drivers/modbus/drv_modbus_tcp/settings.h"

namespace nx::modbus_tcp {

class CModbusEthernetChannelProp final : public kit::SchemaProp<ChannelSettings> {
 public:
  static constexpr WORD kVersion = 4;

  // The defaults; with `source`, a copy of its version and settings. A record that does not
  // begin with this object's name text, or ends before it, leaves the defaults and the file
  // position where the text began.
  CModbusEthernetChannelProp(CTableObj* owner, const CModbusEthernetChannelProp* source);

  // UseMultipleSockets, with MaxSocketsPerDevice in `max`.
  bool IsMultipleSockets(int& max);
  // Stores both (max 1 when single) and marks the object modified when they changed; refused
  // (false) while the channel is in use.
  bool SetSocketUsage(bool multiple, int max);
  DWORD GetLegacyTimeout();
  void SetLocalAddress(DWORD address);
  DWORD GetLocalAddress();

  // The driver-global settings of the Modbus server. The setters change a value that
  // differs, mark this object modified and the globals changed, and return true.
  DWORD GetGlobalPort();
  bool SetGlobalPort(DWORD port);
  ServerProtocol GetGlobalProtocol();
  bool SetGlobalProtocol(ServerProtocol protocol);
  bool IsGlobalChanged();
  void SetGlobalChanged(bool changed);

 private:
  ChannelSettings Rules(ChannelSettings settings) const override;
  std::uint32_t SummaryConditions(const ChannelSettings& settings) const override;
  // The Modbus server's port and protocol, after the channel's own lines.
  void AppendSummaryPart(CString& text, const ChannelSettings& settings) override;

  DWORD m_localAddress = 0;  // not stored
};

}  // namespace nx::modbus_tcp
