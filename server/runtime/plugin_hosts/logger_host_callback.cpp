#include "server/runtime/plugin_hosts/logger_host_callback.h"

#include "common/contract/item.h"
#include "platform/sync/message_window.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/tags/internal_tag.h"
#include "server/runtime/plugin_hosts/item_calls.h"
#include "server/runtime/plugin_hosts/plugin_help.h"
#include "server/runtime/plugin_hosts/plugin_server.h"

namespace nx::plugins {

CLoggerHostCallback::CLoggerHostCallback(PlugInServer& server, const WCHAR* helpPath)
    : m_server(server), m_helpPath(helpPath) {}

void* CLoggerHostCallback::Attach(void* object) {
  m_attached.store(object);
  return object;
}

void CLoggerHostCallback::LogEvent(const WCHAR* source, const WCHAR* text, int type) {
  LogDriverEvent(type, text != nullptr ? text : u"", source);
}

BOOL CLoggerHostCallback::ShowHelp(HWND window, UINT command, DWORD data) {
  if (!IsWindow(window)) return FALSE;
  ShowPlugInHelp(window, m_helpPath, command, data);
  return TRUE;
}

BOOL CLoggerHostCallback::CreateGroupPath(const WCHAR* path) { return m_tree.CreateGroupPath(path) != nullptr; }
BOOL CLoggerHostCallback::DeleteGroup(const WCHAR* path) { return m_tree.DeleteGroup(path); }

CTag* CLoggerHostCallback::CreateTag(const WCHAR* groupPath, const WCHAR* name, DATATYPE type, BOOL writable,
                                     IPlugInTagWriteHandler* writeHandler) {
  return m_tree.CreateTag(groupPath, name, type, writable != FALSE, writeHandler);
}

BOOL CLoggerHostCallback::DeleteTag(CTag* tag) { return m_tree.DeleteTag(tag); }

BOOL CLoggerHostCallback::AddItem(CItem* item, const WCHAR* itemId, VARTYPE* type, DWORD scanRate) {
  return AddTypedItem(m_server, item, itemId, type, scanRate);
}

BOOL CLoggerHostCallback::RemoveItem(CItem* item) { return m_server.ReleaseItem(item); }

BOOL CLoggerHostCallback::ValidateItem(const WCHAR* itemId, VARTYPE* type) {
  return ValidateTypedItem(m_server, itemId, type, 1);
}

BOOL CLoggerHostCallback::ActivateItem(CItem* item, BOOL active) {
  return item != nullptr && m_server.ActivateItem(item, active);
}

BOOL CLoggerHostCallback::WriteItem(CItem* item, VARIANT* value, DWORD transaction) {
  return WriteConvertedItem(m_server, item, value, transaction);
}

BOOL CLoggerHostCallback::RefreshItem(CItem* item) {
  if (item == nullptr) return FALSE;
  if (auto* internal = dynamic_cast<CInternalTag*>(item->GetTag())) {
    internal->UpdateClients();
    return TRUE;
  }
  return m_server.RefreshDeviceOrComputedItem(item);
}

}  // namespace nx::plugins
