/*
 * Turns topic and item names into the server's item IDs and keeps the shared count of attached
 * items. AddItem raises the count and RemoveItem lowers it, each only on success, and
 * OnClientDisconnected reads it to decide whether the last client is gone.
 */
#include "server/runtime/plugin_hosts/io_server_host_callback.h"

#include "server/model/driver_host/server_messages.h"
#include "server/runtime/plugin_hosts/item_calls.h"
#include "server/runtime/plugin_hosts/plugin_client_counts.h"
#include "server/runtime/plugin_hosts/plugin_server.h"
#include "server/runtime/plugin_hosts/plugin_texts.h"

namespace nx::plugins {
namespace {

void LogUnknownItem(const WCHAR* topic, const WCHAR* itemName) {
  CString text;
  // A missing topic leaves the brackets empty: "[] Tag1".
  text.Format(u"[%s] %s", topic != nullptr ? topic : u"", itemName);
  LogEventById(kMsgUnknownTopicItem, static_cast<const WCHAR*>(text));
}

}  // namespace

BOOL CIoServerHostCallback::IsValidTopic(const WCHAR* topic, BOOL acceptAny) {
  if (acceptAny) return TRUE;
  return m_server.IsAliasDefined(topic != nullptr ? topic : u"");
}

void CIoServerHostCallback::OnClientDisconnected() {
  if (m_counts.ioServerItems.load() == 0) m_server.PostLastClientGone(1);
}

BOOL CIoServerHostCallback::AddItem(CItem* item, const WCHAR* topic, const WCHAR* itemName, VARTYPE* type) {
  if (itemName == nullptr || *itemName == 0 || type == nullptr) return FALSE;
  *type = VT_EMPTY;
  CString itemId(itemName);
  ItemRequest request;
  if (topic != nullptr && *topic != 0) {
    CString aliasPath;
    if (!m_server.FindAlias(topic, aliasPath, request.scanRate)) {
      LogUnknownItem(topic, itemName);
      return FALSE;
    }
    // With an alias path "Channel1.Device1", the item "Tag1" becomes "Channel1.Device1.Tag1".
    // FindAlias has already put the alias's rate into the request.
    itemId = aliasPath + u"." + itemName;
  }
  if (!m_server.ResolveItem(itemId, request, item)) {
    LogUnknownItem(topic, itemName);
    return FALSE;
  }
  // A rejected item was still resolved, so it must be released before the refusal. It is neither
  // counted nor logged.
  if (request.rejected) {
    m_server.ReleaseItem(item);
    return FALSE;
  }
  *type = DataTypeToVarType(request.dataType);
  ++m_counts.ioServerItems;
  return TRUE;
}

BOOL CIoServerHostCallback::RemoveItem(CItem* item) {
  if (!m_server.ReleaseItem(item)) return FALSE;
  --m_counts.ioServerItems;
  return TRUE;
}

BOOL CIoServerHostCallback::ActivateItem(CItem* item, BOOL active) { return m_server.ActivateItem(item, active); }

BOOL CIoServerHostCallback::WriteItem(CItem* item, VARIANT* value, DWORD transaction) {
  return WriteConvertedItem(m_server, item, value, transaction);
}

}  // namespace nx::plugins
