#include "drivers/modbus/drv_modbus_tcp/channel_prop.h"

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/tables/table_obj.h"
#include "common/xml/xml_file.h"
#include "drivers/modbus/common/settings_io.h"
#include "drivers/modbus/drv_modbus_tcp/strings.h"
#include "platform/files/file.h"

namespace nx::modbus_tcp {
namespace {

using modbus_settings::PropLock;

constexpr const WCHAR* kRecordName = u"drv_modbus_tcp_Channel_Prop";

bool InUse(const CCustomProp& prop) {
  CTableObj* owner = prop.GetOwner();
  return owner != nullptr && owner->GetRefCount() != 0;
}

// Whether the record at the file's position begins with this object's name text.
bool ReadRecordName(CFile* file) {
  CString name;
  try {
    ReadFileString(file, name);
  } catch (int) {
    return false;
  }
  return name.CompareNoCase(kRecordName) == 0;
}

}  // namespace

CModbusEthernetChannelProp::CModbusEthernetChannelProp(CTableObj* owner, const CModbusEthernetChannelProp* source)
    : CCustomProp(owner, kVersion) {
  if (source != nullptr) Copy(*source);
}

void CModbusEthernetChannelProp::Copy(const CCustomProp& other) {
  CCustomProp::Copy(other);
  const auto* source = static_cast<const CModbusEthernetChannelProp*>(&other);
  if (source == this) return;
  PropLock lock(*this);
  m_settings = source->m_settings;
}

ChannelSettings CModbusEthernetChannelProp::Get() {
  PropLock lock(*this);
  return m_settings;
}

bool CModbusEthernetChannelProp::IsMultipleSockets(int& max) {
  PropLock lock(*this);
  max = m_settings.maxSocketsPerDevice;
  return m_settings.useMultipleSockets;
}

bool CModbusEthernetChannelProp::SetSocketUsage(bool multiple, int max) {
  if (InUse(*this)) return false;
  {
    PropLock lock(*this);
    m_settings.useMultipleSockets = multiple;
    m_settings.maxSocketsPerDevice = max;
    m_settings.Normalise();
  }
  SetModified(true);
  return true;
}

DWORD CModbusEthernetChannelProp::GetLegacyTimeout() {
  PropLock lock(*this);
  return m_settings.legacyTimeoutS;
}

void CModbusEthernetChannelProp::SetLocalAddress(DWORD address) {
  PropLock lock(*this);
  m_localAddress = address;
}

DWORD CModbusEthernetChannelProp::GetLocalAddress() {
  PropLock lock(*this);
  return m_localAddress;
}

DWORD CModbusEthernetChannelProp::GetGlobalPort() { return DriverGlobals().Get().port; }

bool CModbusEthernetChannelProp::SetGlobalPort(DWORD port) {
  PropLock lock(*this);
  if (DriverGlobals().SetPort(port)) SetModified(true);
  return true;
}

ServerProtocol CModbusEthernetChannelProp::GetGlobalProtocol() { return DriverGlobals().Get().protocol; }

bool CModbusEthernetChannelProp::SetGlobalProtocol(ServerProtocol protocol) {
  PropLock lock(*this);
  if (DriverGlobals().SetProtocol(protocol)) SetModified(true);
  return true;
}

bool CModbusEthernetChannelProp::IsGlobalChanged() { return DriverGlobals().IsChanged(); }

void CModbusEthernetChannelProp::SetGlobalChanged(bool changed) { DriverGlobals().SetChanged(changed); }

int CModbusEthernetChannelProp::Load(CFile* file) {
  const DWORD start = file->GetPosition();
  if (!ReadRecordName(file)) {
    file->Seek(static_cast<LONG>(start), CFile::begin);
    return 1;
  }
  CCustomProp::Load(file);
  const WORD version = GetVersion();
  ChannelSettings loaded;
  loaded.useMultipleSockets = modbus_settings::ReadFlag(file);
  if (version >= 2) loaded.legacyTimeoutS = tables::records::Read<DWORD>(file);
  if (version >= 4) loaded.maxSocketsPerDevice = tables::records::Read<std::int32_t>(file);
  loaded.Normalise();
  SetVersion(kVersion);
  PropLock lock(*this);
  m_settings = loaded;
  return 1;
}

int CModbusEthernetChannelProp::Save(CFile* file) {
  WriteFileString(file, kRecordName);
  SetVersion(kVersion);
  CCustomProp::Save(file);
  const ChannelSettings s = Get();
  modbus_settings::WriteFlag(file, s.useMultipleSockets);
  tables::records::Write<DWORD>(file, s.legacyTimeoutS);
  tables::records::Write<std::int32_t>(file, s.maxSocketsPerDevice);
  return 1;
}

bool CModbusEthernetChannelProp::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (!CCustomProp::Load(xml, element, prefix)) return false;
  ChannelSettings loaded;
  DWORD max = static_cast<DWORD>(loaded.maxSocketsPerDevice);
  IXmlFile* access = xml;
  modbus_settings::ReadXml(access, element, prefix, u"UseMultipleSockets", loaded.useMultipleSockets);
  modbus_settings::ReadXml(access, element, prefix, u"MaxSocketsPerDevice", max);
  loaded.maxSocketsPerDevice = static_cast<std::int32_t>(max);
  loaded.Normalise();
  PropLock lock(*this);
  loaded.legacyTimeoutS = m_settings.legacyTimeoutS;
  m_settings = loaded;
  return true;
}

bool CModbusEthernetChannelProp::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (!CCustomProp::Save(xml, element, prefix)) return false;
  const ChannelSettings s = Get();
  modbus_settings::XmlWriter out(xml, prefix);
  out.Value(element, u"UseMultipleSockets", s.useMultipleSockets);
  out.Value(element, u"MaxSocketsPerDevice", static_cast<DWORD>(s.maxSocketsPerDevice));
  return out.Ok();
}

void CModbusEthernetChannelProp::GetSettingsText(CString& text) {
  const ChannelSettings s = Get();
  if (s.useMultipleSockets) {
    modbus_settings::AppendFormatted(text, strings::kSocketsPerDevice, s.maxSocketsPerDevice);
  } else {
    modbus_settings::AppendString(text, strings::kSharedSocket);
  }
  const ServerSettings server = DriverGlobals().Get();
  modbus_settings::AppendFormatted(text, strings::kPortNumber, static_cast<int>(server.port));
  modbus_settings::AppendFormatted(text, strings::kIpProtocol,
                                   server.protocol == ServerProtocol::Udp ? u"UDP" : u"TCP/IP");
}

}  // namespace nx::modbus_tcp
