#include "server/runtime/plugin_hosts/item_calls.h"

#include "common/contract/item.h"
#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "server/model/tags/client_type_write.h"
#include "server/runtime/plugin_hosts/plugin_server.h"

namespace nx::plugins {
namespace {

bool IsEmptyId(const WCHAR* itemId) { return itemId == nullptr || *itemId == 0; }

}  // namespace

bool AttachItem(PlugInServer& server, const WCHAR* itemId, ItemRequest& request, CItem* item) {
  if (!server.ResolveItem(itemId, request, item)) return false;
  if (request.rejected) {
    server.ReleaseItem(item);
    return false;
  }
  return true;
}

BOOL AddTypedItem(PlugInServer& server, CItem* item, const WCHAR* itemId, VARTYPE* type, DWORD scanRate) {
  if (IsEmptyId(itemId) || type == nullptr) return FALSE;
  ItemRequest request;
  request.dataType = VarTypeToDataType(*type);
  request.writable = 1;
  request.scanRate = scanRate;
  if (!AttachItem(server, itemId, request, item)) return FALSE;
  *type = DataTypeToVarType(request.dataType);
  return TRUE;
}

BOOL ValidateTypedItem(PlugInServer& server, const WCHAR* itemId, VARTYPE* type, int writablePreset) {
  if (IsEmptyId(itemId) || type == nullptr) return FALSE;
  ItemRequest request;
  request.dataType = VarTypeToDataType(*type);
  request.writable = writablePreset;
  if (!server.AddItemReference(itemId, request) || request.rejected) return FALSE;
  *type = DataTypeToVarType(request.dataType);
  return TRUE;
}

BOOL WriteConvertedItem(PlugInServer& server, CItem* item, const VARIANT* value, DWORD transaction) {
  if (item == nullptr || value == nullptr) return FALSE;
  const auto write = [&](const VARIANT& converted) {
    return server.WriteItem(item, converted, transaction, true) != FALSE;
  };
  CTag* tag = item->GetTag();
  if (tag == nullptr) return write(*value) ? TRUE : FALSE;
  return nx::model::WriteInClientType(*tag, *value, write) ? TRUE : FALSE;
}

}  // namespace nx::plugins
