#include "server/runtime/plugin_hosts/nio_host_callback.h"

#include "common/contract/tag.h"
#include "server/model/driver_host/server_messages.h"
#include "server/runtime/plugin_hosts/item_calls.h"
#include "server/runtime/plugin_hosts/plugin_client_counts.h"
#include "server/runtime/plugin_hosts/plugin_server.h"
#include "server/runtime/plugin_hosts/plugin_texts.h"

namespace nx::plugins {

void CNioHostCallback::RegisterSettingsCategory(void* category) { m_server.RegisterSettingsCategory(category); }

void CNioHostCallback::AddClient() { ++m_counts.nioClients; }

void CNioHostCallback::RemoveClient() {
  DecrementToZero(m_counts.nioClients);
  if (NoClientLeft(m_server, m_counts)) m_server.PostLastClientGone(0);
}

void CNioHostCallback::ResetClients() { m_counts.nioClients.store(0); }

BOOL CNioHostCallback::ValidateItem(const WCHAR* itemId, VARTYPE* type) {
  if (type == nullptr || (*type != VT_EMPTY && VarTypeToDataType(*type) == DATATYPE_DEFAULT)) return FALSE;
  return ValidateTypedItem(m_server, itemId, type, -1);
}

BOOL CNioHostCallback::AddItem(CItem* item, const WCHAR* itemId, VARTYPE* type, DWORD* scanRate) {
  if (itemId == nullptr || *itemId == 0 || type == nullptr || scanRate == nullptr) return FALSE;
  *type = VT_EMPTY;
  ItemRequest request;
  request.scanRate = *scanRate;
  if (!m_server.ResolveItem(itemId, request, item)) {
    LogEventById(kMsgNioItemFailed, itemId);
    return FALSE;
  }
  if (request.rejected) {
    m_server.ReleaseItem(item);
    return FALSE;
  }
  *type = DataTypeToVarType(request.dataType);
  if (request.configuredTag != nullptr) *scanRate = request.configuredTag->GetScanRate();
  return TRUE;
}

BOOL CNioHostCallback::ReleaseItem(CItem* item) { return m_server.ReleaseItem(item); }
BOOL CNioHostCallback::ActivateItem(CItem* item, BOOL active) { return m_server.ActivateItem(item, active); }

BOOL CNioHostCallback::WriteItem(CItem* item, VARIANT* value, DWORD transaction) {
  return WriteConvertedItem(m_server, item, value, transaction);
}

const WCHAR* CNioHostCallback::GetProjectPath() {
  std::lock_guard lock(m_pathLock);
  m_projectPath = m_server.GetProjectPath();
  return m_projectPath;
}

}  // namespace nx::plugins
