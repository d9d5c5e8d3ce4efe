#include "server/opc/browse/property_fill.h"

#include <vector>

#include "platform/com/task_memory.h"
#include "platform/opc/opc_errors.h"
#include "server/opc/call_lines.h"
#include "server/opc/groups/task_array.h"
#include "server/opc/properties/item_property_list.h"
#include "server/opc/properties/standard_properties.h"
#include "server/opc/properties/temporary_item.h"
#include "server/opc/server_module.h"
#include "server/opc/server_state.h"

namespace nx::opc {
namespace {

// The IDs the record lists: all the item has, or those asked for.
std::vector<DWORD> ListedIds(const PropertyRequest& request, COpcItemPropertyList& list) {
  std::vector<DWORD> ids;
  if (request.returnAll) {
    for (const StandardProperty& property : kStandardProperties) ids.push_back(property.id);
    list.ResetCursor();
    DWORD id = 0;
    std::u16string description;
    VARTYPE type = VT_EMPTY;
    while (list.GetNext(id, description, type)) ids.push_back(id);
  } else {
    ids.assign(request.ids, request.ids + request.count);
  }
  return ids;
}

// One property record: S_OK with description, type and (when asked) value, or
// OPC_E_INVALID_PID for an ID the item does not have.
bool FillProperty(OPCITEMPROPERTY& property, DWORD id, TemporaryItem& item, COpcItemPropertyList& list,
                  bool returnValues) {
  property.dwPropertyID = id;
  property.hrErrorID = OPC_E_INVALID_PID;
  std::u16string description;
  VARTYPE type = VT_EMPTY;
  if (GetStandardPropertyDescription(id, description)) {
    GetStandardPropertyType(id, type);
    if (returnValues) GetStandardPropertyValue(item.Item(), id, property.vValue);
  } else if (list.GetDataType(id, type)) {
    description = COpcItemPropertyList::DefaultDescription(id);
    if (returnValues) list.GetValue(id, property.vValue);
  } else {
    return false;
  }
  property.hrErrorID = S_OK;
  property.vtDataType = type;
  if (!description.empty()) property.szDescription = TaskCopy(description);
  return true;
}

}  // namespace

void FillItemProperties(OPCITEMPROPERTIES& record, const std::u16string& itemId, const PropertyRequest& request) {
  const COpcRequestGuard guard;
  if (!guard.Admitted()) {
    record.hrErrorID = E_FAIL;
    return;
  }
  VARTYPE type = VT_EMPTY;
  DWORD access = TemporaryItem::kReadable;
  if (FAILED(GetServerServices()->ValidateItem(itemId, type, access, TemporaryItem::kUpdateRate))) {
    record.hrErrorID = OPC_E_INVALIDITEMID;
    return;
  }
  record.hrErrorID = WithItemProperties(itemId, nullptr, [&](TemporaryItem& item, COpcItemPropertyList& list, HRESULT) {
    const std::vector<DWORD> ids = ListedIds(request, list);
    const DWORD n = static_cast<DWORD>(ids.size());
    TaskArray<OPCITEMPROPERTY> properties(n);
    if (n != 0 && !properties) return E_OUTOFMEMORY;
    if (request.returnValues && NeedsDeviceRead(ids.data(), n)) item.ReadFromDevice();
    HRESULT result = S_OK;
    for (DWORD i = 0; i < n; ++i) {
      if (!FillProperty(properties[i], ids[i], item, list, request.returnValues)) result = S_FALSE;
    }
    record.dwNumProperties = n;
    record.pItemProperties = properties.Release();
    return result;
  });
  if (FAILED(record.hrErrorID)) ClearItemProperties(record);
}

void ClearItemProperties(OPCITEMPROPERTIES& record) {
  for (DWORD i = 0; i < record.dwNumProperties; ++i) {
    OPCITEMPROPERTY& property = record.pItemProperties[i];
    CoTaskMemFree(property.szItemID);
    CoTaskMemFree(property.szDescription);
    VariantClear(&property.vValue);
  }
  CoTaskMemFree(record.pItemProperties);
  record.pItemProperties = nullptr;
  record.dwNumProperties = 0;
}

}  // namespace nx::opc
