#include "drivers/modbus/drv_modbus_tcp/global_settings.h"

#include <utility>

#include "common/tables/record_fields.h"
#include "drivers/modbus/common/settings_io.h"

namespace nx::modbus_tcp {
namespace {

constexpr const WCHAR* kProtocolElement = u"GlobalUnsolicitedProtocol";
constexpr const WCHAR* kPortElement = u"GlobalUnsolicitedPort";

}  // namespace

ServerSettings GlobalSettings::Get() const {
  std::lock_guard lock(m_mutex);
  return m_settings;
}

bool GlobalSettings::SetPort(DWORD port) {
  std::lock_guard lock(m_mutex);
  if (m_settings.port == port) return false;
  m_settings.port = port;
  m_changed = true;
  return true;
}

bool GlobalSettings::SetProtocol(ServerProtocol protocol) {
  std::lock_guard lock(m_mutex);
  if (m_settings.protocol == protocol) return false;
  m_settings.protocol = protocol;
  m_changed = true;
  return true;
}

bool GlobalSettings::IsChanged() const {
  std::lock_guard lock(m_mutex);
  return m_changed;
}

void GlobalSettings::SetChanged(bool changed) {
  std::lock_guard lock(m_mutex);
  m_changed = changed;
}

bool GlobalSettings::TakeChanged() {
  std::lock_guard lock(m_mutex);
  return std::exchange(m_changed, false);
}

void GlobalSettings::Load(CFile* file) {
  const auto protocol = tables::records::Read<DWORD>(file);
  const auto port = tables::records::Read<DWORD>(file);
  std::lock_guard lock(m_mutex);
  m_settings = {.protocol = protocol == 1 ? ServerProtocol::Udp : ServerProtocol::Tcp, .port = port};
}

void GlobalSettings::Save(CFile* file) const {
  const ServerSettings settings = Get();
  tables::records::Write<DWORD>(file, static_cast<DWORD>(settings.protocol));
  tables::records::Write<DWORD>(file, settings.port);
}

void GlobalSettings::Load(IXmlFile* xml, void* parent, const WCHAR* prefix) {
  CString protocol;
  DWORD port = ServerSettings{}.port;
  modbus_settings::ReadXml(xml, parent, prefix, kProtocolElement, protocol);
  modbus_settings::ReadXml(xml, parent, prefix, kPortElement, port);
  std::lock_guard lock(m_mutex);
  m_settings = {.protocol = protocol.CompareNoCase(u"UDP") == 0 ? ServerProtocol::Udp : ServerProtocol::Tcp,
                .port = port};
}

bool GlobalSettings::Save(IXmlFile* xml, void* parent, const WCHAR* prefix) const {
  const ServerSettings settings = Get();
  modbus_settings::XmlWriter out(xml, prefix);
  out.Value(parent, kProtocolElement, settings.protocol == ServerProtocol::Udp ? u"UDP" : u"TCP/IP");
  out.Value(parent, kPortElement, settings.port);
  return out.Ok();
}

GlobalSettings& DriverGlobals() {
  static GlobalSettings globals;
  return globals;
}

}  // namespace nx::modbus_tcp
