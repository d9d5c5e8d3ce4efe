/*
 * Keeps the server's port and protocol behind one mutex and moves them to and from the project
 * through a single field table, which serves the binary record, the XML and the description text.
 * Loads fill a local copy and store it under the lock at the end; saves and the description work
 * on a copy from Get, so the lock is not held during file work. The setters mark a change, which
 * ChannelEngine::Tick takes with TakeChanged to restart the server. Loads leave that mark as it
 * is.
 */
#include "drivers/modbus/drv_modbus_tcp/global_settings.h"

#include <array>
#include <utility>

#include "drivers/kit/settings/settings_schema.h"
#include "drivers/modbus/drv_modbus_tcp/strings.h"

namespace nx::modbus_tcp {
namespace {

using kit::Absent;
using kit::RecordKind;
using kit::XmlKind;

// Keyed by the enumeration's numbers, the same 1 and 0 that the record holds.
constexpr std::array<kit::Spelling, 2> kProtocols{{{static_cast<std::int64_t>(ServerProtocol::Udp), {u"UDP"}},
                                                   {static_cast<std::int64_t>(ServerProtocol::Tcp), {u"TCP/IP"}}}};

// The protocol in the record: 1 is UDP, anything else TCP.
constexpr kit::Accessor<ServerSettings> kProtocol{
    [](const ServerSettings& s) { return static_cast<std::int64_t>(s.protocol); },
    [](ServerSettings& s, std::int64_t v) { s.protocol = v == 1 ? ServerProtocol::Udp : ServerProtocol::Tcp; }};

// The record and the XML hold the protocol, then the port; the description names the port first.
constexpr std::array kFields{
    kit::Member(kProtocol)
        .InRecord(RecordKind::Dword, 0)
        .InXml(XmlKind::Choice, nullptr, u"GlobalUnsolicitedProtocol")
        .OneOf({kProtocols, static_cast<std::int64_t>(ServerProtocol::Tcp)})
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kIpProtocol)
        .SummaryAt(1),
    kit::Member(&ServerSettings::port)
        .InRecord(RecordKind::Dword, 1)
        .InXml(XmlKind::Number, nullptr, u"GlobalUnsolicitedPort")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kPortNumber),
};

constexpr kit::Schema<ServerSettings> kSchema{kFields};

}  // namespace

ServerSettings GlobalSettings::Get() const {
  std::lock_guard lock(m_mutex);
  return m_settings;
}

bool GlobalSettings::SetPort(DWORD port) {
  std::lock_guard lock(m_mutex);
  // An equal value leaves the mark alone: setting 502 over the default 502 causes no server
  // restart.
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
  // Reading and clearing under one lock matters: with IsChanged followed by SetChanged(false), a
  // change made between the two calls would be lost.
  return std::exchange(m_changed, false);
}

void GlobalSettings::Load(CFile* file) {
  // Starts from the defaults. If the read throws, m_settings has not been touched.
  ServerSettings loaded;
  kit::ReadRecord(file, kSchema.version, kSchema, loaded);
  std::lock_guard lock(m_mutex);
  m_settings = loaded;
}

void GlobalSettings::Save(CFile* file) const { kit::WriteRecord(file, kSchema, Get()); }

void GlobalSettings::Load(IXmlFile* xml, void* parent, const WCHAR* prefix) {
  ServerSettings loaded;
  kit::ReadXml(xml, parent, prefix, kSchema, ServerSettings{}, loaded);
  std::lock_guard lock(m_mutex);
  m_settings = loaded;
}

bool GlobalSettings::Save(IXmlFile* xml, void* parent, const WCHAR* prefix) const {
  return kit::WriteXml(xml, parent, prefix, kSchema, Get(), 0);
}

void GlobalSettings::AppendSettingsText(CString& text) const { kit::AppendSummary(text, kSchema, Get()); }

GlobalSettings& DriverGlobals() {
  // Built at the first call, which the language makes safe for threads arriving together.
  static GlobalSettings globals;
  return globals;
}

}  // namespace nx::modbus_tcp
