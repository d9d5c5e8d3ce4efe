/*
 * Sends the plug-in's group and tag calls to the tag tree held here and its item calls to the
 * server, some of them through helpers for typed and converted values. GetTagTree() hands out that
 * same tree, so its users see the tags created here.
 */
#include "server/runtime/plugin_hosts/dx_host_callback.h"

#include "server/runtime/plugin_hosts/item_calls.h"
#include "server/runtime/plugin_hosts/plugin_server.h"

namespace nx::plugins {

BOOL CDXHostCallback::CreateGroupPath(const WCHAR* path) { return m_tree.CreateGroupPath(path) != nullptr; }

CTag* CDXHostCallback::CreateTag(const WCHAR* groupPath, const WCHAR* name, DATATYPE type, BOOL writable,
                                 IPlugInTagWriteHandler* writeHandler) {
  // Any nonzero BOOL counts as writable, not only TRUE.
  return m_tree.CreateTag(groupPath, name, type, writable != FALSE, writeHandler);
}

BOOL CDXHostCallback::DeleteTag(CTag* tag) { return m_tree.DeleteTag(tag); }

BOOL CDXHostCallback::AddItem(CItem* item, const WCHAR* itemId, VARTYPE* type) {
  return AddTypedItem(m_server, item, itemId, type, 0);
}

BOOL CDXHostCallback::RemoveItem(CItem* item) { return m_server.ReleaseItem(item); }

BOOL CDXHostCallback::ValidateItem(const WCHAR* itemId, VARTYPE* type) {
  return ValidateTypedItem(m_server, itemId, type, 1);
}

BOOL CDXHostCallback::WriteItem(CItem* item, VARIANT* value, DWORD transaction) {
  return WriteConvertedItem(m_server, item, value, transaction);
}

}  // namespace nx::plugins
