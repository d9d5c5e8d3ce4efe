#include "server/opc/properties/item_properties.h"

#include "platform/com/task_memory.h"
#include "platform/opc/opc_errors.h"
#include "server/opc/call_lines.h"
#include "server/opc/groups/task_array.h"
#include "server/opc/opc_server.h"
#include "server/opc/opc_trace.h"
#include "server/opc/properties/item_property_list.h"
#include "server/opc/properties/property_lines.h"
#include "server/opc/properties/standard_properties.h"
#include "server/opc/properties/temporary_item.h"
#include "server/opc/server_module.h"
#include "server/opc/server_state.h"

namespace nx::opc {
namespace {

// The opening of the two calls that take a list of property IDs: the trace of the inputs and
// the argument check (false when an argument is missing or the count is 0).
bool OpenPropertyCall(COpcTrace& trace, LPWSTR itemId, DWORD count, const DWORD* ids, const void* out,
                      HRESULT** errors) {
  trace.Line(u"[in] ItemID = %s", TextOf(itemId));
  trace.Line(u"[in] Count = %d", count);
  if (count != 0) TracePropertyIds(trace, ids, count);
  return itemId != nullptr && ids != nullptr && out != nullptr && errors != nullptr && count != 0;
}

}  // namespace

HRESULT COpcItemProperties::QueryAvailableProperties(LPWSTR itemId, DWORD* count, DWORD** propertyIds,
                                                     LPWSTR** descriptions, VARTYPE** dataTypes) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(26, u"IOPCItemProperties::QueryAvailableProperties ()", m_server.ClientId(), this);
  trace.Line(u"[in] ItemID = %s", TextOf(itemId));
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (itemId == nullptr || count == nullptr || propertyIds == nullptr || descriptions == nullptr ||
      dataTypes == nullptr)
    return InvalidArguments(trace);
  *count = 0;
  *propertyIds = nullptr;
  *descriptions = nullptr;
  *dataTypes = nullptr;
  VARTYPE type = VT_EMPTY;
  DWORD access = TemporaryItem::kReadable;
  if (FAILED(GetServerServices()->ValidateItem(itemId, type, access, TemporaryItem::kUpdateRate)))
    return InvalidItemId(trace);
  const HRESULT result =
      WithItemProperties(itemId, &trace, [&](TemporaryItem&, COpcItemPropertyList& list, HRESULT listed) {
        if (FAILED(listed)) trace.Line(u"Unable to determine item specific properties.  Result = 0x%08X", listed);
        const DWORD n = kStandardPropertyCount + (FAILED(listed) ? 0 : list.GetCount());
        TaskArray<DWORD> ids(n);
        TaskArray<LPWSTR> texts(n);
        TaskArray<VARTYPE> types(n);
        if (!ids || !texts || !types) return OutOfMemory(trace);
        bool copied = true;
        DWORD i = 0;
        for (const StandardProperty& property : kStandardProperties) {
          ids[i] = property.id;
          types[i] = property.type;
          texts[i] = TaskCopy(property.description);
          copied = copied && texts[i] != nullptr;
          ++i;
        }
        list.ResetCursor();
        std::u16string description;
        for (; i < n && list.GetNext(ids[i], description, types[i]); ++i) {
          texts[i] = TaskCopy(description);
          copied = copied && texts[i] != nullptr;
        }
        if (!copied) {
          FreeTaskStrings(texts.Release(), n);
          return OutOfMemory(trace);
        }
        *propertyIds = ids.Release();
        *descriptions = texts.Release();
        *dataTypes = types.Release();
        *count = n;
        return S_OK;
      });
  if (FAILED(result)) return result;
  trace.Line(kSucceededLine, S_OK);
  trace.Line(u"[out] Count = %d", *count);
  if (trace.IsOpen()) {
    for (DWORD i = 0; i < *count; ++i) {
      trace.Line(u"[out] PropertyID [%d] = %d", i, (*propertyIds)[i]);
      trace.Line(u"[out] Description [%d] = %s", i, (*descriptions)[i]);
      trace.Line(u"[out] DataType [%d] = 0x%04X", i, (*dataTypes)[i]);
    }
  }
  return S_OK;
}

HRESULT COpcItemProperties::GetItemProperties(LPWSTR itemId, DWORD count, DWORD* propertyIds, VARIANT** data,
                                              HRESULT** errors) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(24, u"IOPCItemProperties::GetItemProperties ()", m_server.ClientId(), this);
  const bool valid = OpenPropertyCall(trace, itemId, count, propertyIds, data, errors);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (!valid) return InvalidArguments(trace);
  *data = nullptr;
  *errors = nullptr;
  const HRESULT result =
      WithItemProperties(itemId, &trace, [&](TemporaryItem& item, COpcItemPropertyList& list, HRESULT) {
        const bool needsRead = NeedsDeviceRead(propertyIds, count);
        TaskArray<VARIANT> values(count);
        TaskArray<HRESULT> results(count);
        if (!values || !results) return OutOfMemory(trace);
        HRESULT outcome = S_OK;
        bool read = false;
        for (DWORD i = 0; i < count; ++i) {
          const DWORD id = propertyIds[i];
          bool found = false;
          if (IsStandardProperty(id)) {
            if (needsRead && !read) {
              item.ReadFromDevice();
              read = true;
            }
            found = GetStandardPropertyValue(item.Item(), id, values[i]);
          } else {
            found = list.GetCount() != 0 && list.GetValue(id, values[i]);
          }
          results[i] = found ? S_OK : E_FAIL;
          if (!found) {
            trace.Line(u"Unable to get property value for ID = %d.", id);
            outcome = S_FALSE;
          }
        }
        *data = values.Release();
        *errors = results.Release();
        return outcome;
      });
  if (FAILED(result)) return result;
  trace.Line(kSucceededLine, result);
  if (trace.IsOpen()) {
    for (DWORD i = 0; i < count; ++i) {
      trace.Line(u"[out] Error [%d] = 0x%08X", i, (*errors)[i]);
      if (SUCCEEDED((*errors)[i])) TraceValue(trace, u"[out] Value [%d] = %s", i, (*data)[i]);
    }
  }
  return result;
}

HRESULT COpcItemProperties::LookupItemIDs(LPWSTR itemId, DWORD count, DWORD* propertyIds, LPWSTR** newItemIds,
                                          HRESULT** errors) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(25, u"IOPCItemProperties::LookupItemIDs ()", m_server.ClientId(), this);
  const bool valid = OpenPropertyCall(trace, itemId, count, propertyIds, newItemIds, errors);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (!valid) return InvalidArguments(trace);
  *newItemIds = nullptr;
  *errors = nullptr;
  const HRESULT result = WithItemProperties(itemId, &trace, [&](TemporaryItem&, COpcItemPropertyList& list, HRESULT) {
    TaskArray<LPWSTR> ids(count);
    TaskArray<HRESULT> results(count);
    if (!ids || !results) return OutOfMemory(trace);
    // No property of this server has an item ID of its own.
    for (DWORD i = 0; i < count; ++i) {
      const DWORD id = propertyIds[i];
      results[i] = !IsStandardProperty(id) && list.Contains(id) ? E_FAIL : OPC_E_INVALID_PID;
    }
    *newItemIds = ids.Release();
    *errors = results.Release();
    return S_FALSE;
  });
  if (FAILED(result)) return result;
  TraceListOutcome(trace, result, *errors, count);
  return result;
}

}  // namespace nx::opc
