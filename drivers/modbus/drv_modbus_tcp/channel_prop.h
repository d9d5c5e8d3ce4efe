// The settings object the server keeps with each channel of the driver: socket usage, the
// legacy communications time-out of old projects, and access to the driver-global settings
// of the driver's own Modbus server.
#pragma once

#include "common/contract/custom_prop.h"
#include "drivers/modbus/drv_modbus_tcp/global_settings.h"
#include "drivers/modbus/drv_modbus_tcp/settings.h"

namespace nx::modbus_tcp {

class CModbusEthernetChannelProp final : public CCustomProp {
 public:
  static constexpr WORD kVersion = 4;

  // The defaults; with `source`, a copy of its version and settings.
  CModbusEthernetChannelProp(CTableObj* owner, const CModbusEthernetChannelProp* source);

  void Copy(const CCustomProp& other) override;
  void GetSettingsText(CString& text) override;
  bool Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  // A record that does not begin with this object's name text leaves the defaults and the
  // file position where the text began.
  int Load(CFile* file) override;
  bool Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Save(CFile* file) override;

  ChannelSettings Get();
  // UseMultipleSockets, with MaxSocketsPerDevice in `max`.
  bool IsMultipleSockets(int& max);
  // Stores both (max 1 when single) and marks the object modified; refused (false) while the
  // channel is in use.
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
  ChannelSettings m_settings;
  DWORD m_localAddress = 0;
};

}  // namespace nx::modbus_tcp
