#include "server/runtime/plugin_hosts/ua_host_callback.h"

#include "common/tables/table.h"
#include "common/tables/table_obj.h"
#include "server/model/driver_host/server_messages.h"
#include "server/runtime/plugin_hosts/plugin_client_counts.h"
#include "server/runtime/plugin_hosts/plugin_server.h"

namespace nx::plugins {

BOOL CUaHostCallback::IsValidNode(const WCHAR* path) {
  if (path == nullptr) return FALSE;
  if (m_server.IsValidBranch(path)) return TRUE;
  ItemRequest request;
  return m_server.AddItemReference(path, request);
}

BOOL CUaHostCallback::GetBranches(const WCHAR* path, CStringArray* names) {
  if (names == nullptr) return FALSE;
  names->RemoveAll();
  m_server.GetBranches(path != nullptr ? path : u"", *names);
  return TRUE;
}

BOOL CUaHostCallback::GetLeaves(const WCHAR* path, CStringArray* names) {
  if (names == nullptr) return FALSE;
  names->RemoveAll();
  CTable* table = m_server.GetLeaves(path != nullptr ? path : u"");
  if (table == nullptr) return FALSE;
  table->Lock();
  for (int index = 0; index < table->GetCount(); ++index) names->Add(table->GetAt(index)->GetName());
  table->Unlock();
  return TRUE;
}

BOOL CUaHostCallback::AddItem(CItem* item, const WCHAR* itemId, DATATYPE* type, int* writable, DWORD scanRate) {
  if (itemId == nullptr || type == nullptr || writable == nullptr) return FALSE;
  ItemRequest request;
  request.dataType = *type;
  request.writable = *writable;
  request.scanRate = scanRate;
  const BOOL resolved = m_server.ResolveItem(itemId, request, item);
  if (resolved) {
    *type = request.dataType;
    *writable = request.writable;
  }
  return resolved;
}

BOOL CUaHostCallback::ReleaseItem(CItem* item) { return m_server.ReleaseItem(item); }
BOOL CUaHostCallback::ActivateItem(CItem* item, BOOL active) { return m_server.ActivateItem(item, active); }

BOOL CUaHostCallback::WriteItem(CItem* item, VARIANT* value, DWORD transaction) {
  return item != nullptr && value != nullptr && m_server.WriteItem(item, *value, transaction, true);
}

void CUaHostCallback::AddClient() { ++m_counts.uaClients; }
void CUaHostCallback::RemoveClient() { DecrementToZero(m_counts.uaClients); }

void CUaHostCallback::LogEvent(int type, const WCHAR* text) {
  LogDriverEvent(type, text != nullptr ? text : u"", m_displayName);
}

int CUaHostCallback::GetEndpointCount() { return m_settings.GetEndpointCount(); }

void CUaHostCallback::GetEndpointUrl(int index, CString* url) {
  if (url != nullptr) *url = m_settings.GetEndpointUrl(index);
}

int CUaHostCallback::GetSecurityPolicyCount(const WCHAR* endpointUrl) {
  return m_settings.GetSecurityPolicyCount(endpointUrl);
}

void CUaHostCallback::GetSecurityPolicy(const WCHAR* endpointUrl, int index, CString* policy) {
  if (policy != nullptr) *policy = m_settings.GetSecurityPolicy(endpointUrl, index);
}

int CUaHostCallback::GetSecurityModeCount(const WCHAR* endpointUrl, const WCHAR* policy) {
  return m_settings.GetSecurityModeCount(endpointUrl, policy);
}

void CUaHostCallback::GetSecurityMode(const WCHAR* endpointUrl, const WCHAR* policy, int index, CString* mode) {
  if (mode != nullptr) *mode = m_settings.GetSecurityMode(endpointUrl, policy, index);
}

BOOL CUaHostCallback::CheckUser(const WCHAR* name, const WCHAR* password, DWORD* rights) {
  if (rights == nullptr) return FALSE;
  DWORD found = 0;
  if (!m_server.CheckUser(name, CString(password != nullptr ? password : u""), found)) return FALSE;
  *rights = found;
  return TRUE;
}

}  // namespace nx::plugins
