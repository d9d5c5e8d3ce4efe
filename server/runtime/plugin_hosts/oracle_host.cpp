#include "server/runtime/plugin_hosts/oracle_host.h"

#include <vector>

#include "common/xml/xml_file.h"
#include "platform/win/computer_name.h"
#include "platform/win/last_error.h"
#include "server/runtime/plugin_hosts/oracle_host_callback.h"
#include "server/runtime/plugin_hosts/plugin_paths.h"
#include "server/runtime/plugin_hosts/plugin_texts.h"

namespace nx::plugins {
namespace {

constexpr DWORD kFirstNameBuffer = 16;

CString ComputerName() {
  std::vector<WCHAR> buffer(kFirstNameBuffer);
  DWORD size = kFirstNameBuffer;
  if (!GetComputerNameW(buffer.data(), &size)) {
    if (GetLastError() != ERROR_BUFFER_OVERFLOW) return CString();
    buffer.assign(size, 0);
    if (!GetComputerNameW(buffer.data(), &size)) return CString();
  }
  return CString(buffer.data());
}

}  // namespace

CString OracleItemPrefix(const WCHAR* progId) {
  CString prefix;
  prefix.Format(u"\\\\%s\\%s\\", static_cast<const WCHAR*>(ComputerName()), progId);
  return prefix;
}

COracleHost::COracleHost(PlugInServer& server, const WCHAR* progId)
    : m_displayName(PlugInText(kTextOracleDisplayName)),
      m_modulePath(ProgramFilePath(u"plugins\\oralink.dll")),
      m_itemPrefix(OracleItemPrefix(progId)),
      m_module(m_displayName),
      m_callback(std::make_shared<COracleHostCallback>(server, m_displayName, ProgramFilePath(u"help\\oralink.chm"))) {
  if (!m_module.Load(m_modulePath) || !m_module.Bind("OracleInitialize", m_initialize) ||
      !m_module.Bind("OracleUninitialize", m_uninitialize) || !m_module.Bind("OracleIsConfigured", m_isConfigured) ||
      !m_module.Bind("OracleLoadBinary", m_loadBinary) || !m_module.Bind("OracleSaveBinary", m_saveBinary) ||
      !m_module.Bind("OracleLoadXml", m_loadXml) || !m_module.Bind("OracleSaveXml", m_saveXml) ||
      !m_module.Bind("OracleConfigure", m_configure) || !m_module.Bind("OracleStart", m_start) ||
      !m_module.Bind("OracleStop", m_stop))
    throw PlugInAbsent{};
  const auto initialized = m_module.InvokeBounded(
      "OracleInitialize",
      [entry = m_initialize, callback = m_callback.get(), prefix = m_itemPrefix] { return entry(callback, prefix); },
      m_callback);
  if (initialized.value_or(0) == 0) {
    m_module.Free();
    throw PlugInAbsent{};
  }
}

COracleHost::~COracleHost() {
  m_module.InvokeBounded(
      "OracleUninitialize", [entry = m_uninitialize] { entry(); }, m_callback);
}

BOOL COracleHost::LoadXml(CXmlFile* xml, void* element, const WCHAR* prefix) {
  return m_module.Invoke("OracleLoadXml", [&] { return m_loadXml(xml, element, prefix); }).value_or(FALSE);
}

BOOL COracleHost::LoadBinary(CFile* file, int) {
  return m_module.Invoke("OracleLoadBinary", [&] { return m_loadBinary(file); }).value_or(FALSE);
}

BOOL COracleHost::SaveXml(CXmlFile* xml, void* element, const WCHAR* prefix) {
  return m_module.Invoke("OracleSaveXml", [&] { return m_saveXml(xml, element, prefix); }).value_or(FALSE);
}

BOOL COracleHost::SaveBinary(CFile* file, int) {
  return m_module.Invoke("OracleSaveBinary", [&] { return m_saveBinary(file); }).value_or(FALSE);
}

BOOL COracleHost::HasData(int* modified) {
  if (modified != nullptr) *modified = 0;
  return m_module.Invoke("OracleIsConfigured", [&] { return m_isConfigured(modified); }).value_or(FALSE);
}

void COracleHost::Configure(HWND parent) {
  if (m_state.stoppedForGood.load()) return;
  m_module.Invoke("OracleConfigure", [&] { m_configure(parent); });
}

void COracleHost::Start(int newProject) {
  if (m_state.stoppedForGood.load()) return;
  m_module.InvokeBounded(
      "OracleStart", [entry = m_start, newProject] { entry(newProject); }, m_callback);
}

void COracleHost::Stop(bool final) {
  m_state.AddFinal(final);
  m_module.InvokeBounded(
      "OracleStop", [entry = m_stop] { entry(); }, m_callback);
}

}  // namespace nx::plugins
