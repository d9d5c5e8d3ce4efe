#include "server/opc/browse/browse.h"

#include <algorithm>
#include <string>

#include "platform/com/task_memory.h"
#include "platform/opc/opc_errors.h"
#include "platform/text/compare.h"
#include "server/opc/browse/property_fill.h"
#include "server/opc/call_lines.h"
#include "server/opc/groups/task_array.h"
#include "server/opc/groups/trace_values.h"
#include "server/opc/opc_server.h"
#include "server/opc/opc_trace.h"
#include "server/opc/properties/property_lines.h"
#include "server/opc/server_module.h"
#include "server/opc/server_state.h"

namespace nx::opc {
namespace {

// Drops names from the front until the first equals the point; false when none does.
bool SkipTo(StringList& names, const std::u16string& point) {
  const auto found =
      std::find_if(names.begin(), names.end(), [&](const auto& name) { return text::CompareNoCase(name, point) == 0; });
  if (found == names.end()) return false;
  names.erase(names.begin(), found);
  return true;
}

// The lines of one record's properties (the browse and the property calls write the same);
// called only while the trace is open.
void TraceProperties(COpcTrace& trace, DWORD index, const OPCITEMPROPERTIES& record) {
  for (DWORD k = 0; k < record.dwNumProperties; ++k) {
    const OPCITEMPROPERTY& property = record.pItemProperties[k];
    trace.Line(u"[out] PropertyErrorID [%d] [%d] = 0x%08X", index, k, property.hrErrorID);
    if (FAILED(property.hrErrorID)) continue;
    trace.Line(u"[out] PropertyID [%d] [%d] = %d", index, k, property.dwPropertyID);
    trace.Line(u"[out] PropertyItemID [%d] [%d] = %s", index, k, TextOf(property.szItemID));
    trace.Line(u"[out] PropertyDescription [%d] [%d] = %s", index, k, TextOf(property.szDescription));
    trace.Line(u"[out] PropertyDataType [%d] [%d] = 0x%04X", index, k, property.vtDataType);
    if (property.vValue.vt != VT_EMPTY)
      trace.Line(u"[out] PropertyValue [%d] [%d] = %s", index, k, ValueText(property.vValue).c_str());
  }
}

void TraceRequest(COpcTrace& trace, BOOL returnValues, DWORD count, const DWORD* ids) {
  trace.Line(u"[in] ReturnPropertyValues = %s", TrueFalse(returnValues != FALSE));
  trace.Line(u"[in] PropertyCount = %d", count);
  if (count != 0) TracePropertyIds(trace, ids, count);
}

}  // namespace

HRESULT COpcBrowse::GetProperties(DWORD itemCount, LPWSTR* itemIds, BOOL returnPropertyValues, DWORD propertyCount,
                                  DWORD* propertyIds, OPCITEMPROPERTIES** itemProperties) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(79, u"IOPCBrowse::GetProperties ()", m_server.ClientId(), this);
  trace.Line(u"[in] ItemCount = %d", itemCount);
  if (itemIds != nullptr && trace.IsOpen()) {
    for (DWORD i = 0; i < itemCount; ++i) trace.Line(u"[in] ItemID [%d] = %s", i, TextOf(itemIds[i]));
  }
  TraceRequest(trace, returnPropertyValues, propertyCount, propertyIds);
  if (itemCount == 0 || itemIds == nullptr || itemProperties == nullptr ||
      (propertyCount != 0 && propertyIds == nullptr))
    return InvalidArguments(trace);
  *itemProperties = nullptr;
  TaskArray<OPCITEMPROPERTIES> records(itemCount);
  if (!records) return OutOfMemory(trace);
  const PropertyRequest request{propertyCount == 0, returnPropertyValues != FALSE, propertyCount, propertyIds};
  HRESULT result = S_OK;
  for (DWORD i = 0; i < itemCount; ++i) {
    FillItemProperties(records[i], TextOf(itemIds[i]), request);
    if (FAILED(records[i].hrErrorID)) result = S_FALSE;
  }
  *itemProperties = records.Release();
  trace.Line(kSucceededLine, result);
  if (trace.IsOpen()) {
    for (DWORD i = 0; i < itemCount; ++i) {
      trace.Line(u"[out] PropertyListErrorID [%d] = 0x%08X", i, (*itemProperties)[i].hrErrorID);
      TraceProperties(trace, i, (*itemProperties)[i]);
    }
  }
  return result;
}

HRESULT COpcBrowse::Browse(LPWSTR itemId, LPWSTR* continuationPoint, DWORD maxElementsReturned, OPCBROWSEFILTER filter,
                           LPWSTR elementNameFilter, LPWSTR vendorFilter, BOOL returnAllProperties,
                           BOOL returnPropertyValues, DWORD propertyCount, DWORD* propertyIds, BOOL* moreElements,
                           DWORD* count, OPCBROWSEELEMENT** elements) {
  COpcServerServices& services = *GetServerServices();
  COpcTrace trace(services);
  trace.Begin(80, u"IOPCBrowse::Browse ()", m_server.ClientId(), this);
  trace.Line(u"[in] ItemID = %s", TextOf(itemId));
  if (continuationPoint != nullptr) trace.Line(u"[in] ContinuationPoint = %s", TextOf(*continuationPoint));
  trace.Line(u"[in] MaxElementsReturned = %d", maxElementsReturned);
  static constexpr const char16_t* kFilters[] = {u"[in] BrowseFilter = All", u"[in] BrowseFilter = Branches",
                                                 u"[in] BrowseFilter = Items"};
  trace.Line(filter >= OPC_BROWSE_FILTER_ALL && filter <= OPC_BROWSE_FILTER_ITEMS ? kFilters[filter - 1]
                                                                                  : u"[in] BrowseFilter = <not valid>");
  trace.Line(u"[in] ElementNameFilter = %s", TextOf(elementNameFilter));
  trace.Line(u"[in] VendorFilter = %s", TextOf(vendorFilter));
  trace.Line(u"[in] ReturnAllProperties = %s", TrueFalse(returnAllProperties != FALSE));
  TraceRequest(trace, returnPropertyValues, propertyCount, propertyIds);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (itemId == nullptr || continuationPoint == nullptr || elementNameFilter == nullptr || vendorFilter == nullptr ||
      propertyIds == nullptr || moreElements == nullptr || count == nullptr || elements == nullptr)
    return InvalidArguments(trace);
  const std::u16string path = itemId;
  const std::u16string nameFilter = elementNameFilter;
  const std::u16string point = TextOf(*continuationPoint);
  if (*continuationPoint != nullptr && **continuationPoint != 0) CoTaskMemFree(*continuationPoint);
  *continuationPoint = TaskCopy(u"");
  *moreElements = FALSE;
  *count = 0;
  *elements = nullptr;
  if (*continuationPoint == nullptr) return OutOfMemory(trace);
  if (!path.empty() && services.IsValidBranch(path) != S_OK) {
    trace.Line(u"Invalid item ID.  Result = 0x%08X", OPC_E_UNKNOWNITEMID);
    return OPC_E_UNKNOWNITEMID;
  }
  const COpcDaSettings& settings = GetOpcDaSettings();
  StringList branches;
  StringList items;
  HRESULT listed = S_OK;
  if (filter == OPC_BROWSE_FILTER_ALL || filter == OPC_BROWSE_FILTER_BRANCHES)
    listed = services.GetBranches(path, nameFilter, settings.showItemHints, branches);
  if (SUCCEEDED(listed) && (filter == OPC_BROWSE_FILTER_ALL || filter == OPC_BROWSE_FILTER_ITEMS))
    listed = services.GetLeaves(path, nameFilter, VT_EMPTY, 0, settings.showTagProperties, items, false);
  if (FAILED(listed)) {
    trace.Line(kFailedLine, listed);
    return listed;
  }
  if (!point.empty()) {
    if (!SkipTo(branches, point)) {
      branches.clear();
      if (!SkipTo(items, point)) {
        trace.Line(u"Invalid continuation point.  Result = 0x%08X", OPC_E_INVALIDCONTINUATIONPOINT);
        return OPC_E_INVALIDCONTINUATIONPOINT;
      }
    }
  }
  const std::size_t total = branches.size() + items.size();
  const bool truncated = maxElementsReturned != 0 && maxElementsReturned < total;
  const DWORD n = static_cast<DWORD>(truncated ? maxElementsReturned : total);
  TaskArray<OPCBROWSEELEMENT> out(n);
  if (n != 0 && !out) return OutOfMemory(trace);
  const bool withProperties = returnAllProperties != FALSE || propertyCount != 0;
  const PropertyRequest request{returnAllProperties != FALSE, returnPropertyValues != FALSE, propertyCount,
                                propertyIds};
  bool copied = true;
  for (DWORD i = 0; i < n; ++i) {
    OPCBROWSEELEMENT& element = out[i];
    if (i < branches.size()) {
      const std::u16string& name = branches[i];
      element.szName = TaskCopy(name);
      element.szItemID = TaskCopy(path.empty() ? name : path + u"." + name);
      element.dwFlagValue = OPC_BROWSE_HASCHILDREN;
      copied = copied && element.szName != nullptr && element.szItemID != nullptr;
      continue;
    }
    const std::u16string& name = items[i - branches.size()];
    element.szName = TaskCopy(name);
    element.dwFlagValue = OPC_BROWSE_ISITEM;
    copied = copied && element.szName != nullptr;
    std::u16string id;
    if (SUCCEEDED(services.GetItemID(path, name, id)) && !id.empty()) {
      element.szItemID = TaskCopy(id);
      copied = copied && element.szItemID != nullptr;
    }
    if (withProperties && element.szItemID != nullptr) FillItemProperties(element.ItemProperties, id, request);
  }
  if (!copied) {
    for (DWORD i = 0; i < n; ++i) {
      CoTaskMemFree(out[i].szName);
      CoTaskMemFree(out[i].szItemID);
      ClearItemProperties(out[i].ItemProperties);
    }
    return OutOfMemory(trace);
  }
  if (truncated) {
    const std::u16string& next = n < branches.size() ? branches[n] : items[n - branches.size()];
    LPWSTR nextPoint = TaskCopy(next);
    if (nextPoint == nullptr) return OutOfMemory(trace);
    CoTaskMemFree(*continuationPoint);
    *continuationPoint = nextPoint;
  }
  *count = n;
  *elements = out.Release();
  trace.Line(kSucceededLine, S_OK);
  trace.Line(u"[out] MoreElements = FALSE");
  trace.Line(u"[out] Count = %d", n);
  if (trace.IsOpen()) {
    for (DWORD i = 0; i < n; ++i) {
      const OPCBROWSEELEMENT& element = (*elements)[i];
      trace.Line(u"[out] Name [%d] = %s", i, element.szName);
      trace.Line(u"[out] ItemID [%d] = %s", i, TextOf(element.szItemID));
      trace.Line(u"[out] FlagValue [%d] = %d", i, element.dwFlagValue);
      trace.Line(u"[out] PropertyCount [%d] = %d", i, element.ItemProperties.dwNumProperties);
      trace.Line(u"[out] MasterPropertyErrorID [%d] = 0x%08X", i, element.ItemProperties.hrErrorID);
      if (SUCCEEDED(element.ItemProperties.hrErrorID)) TraceProperties(trace, i, element.ItemProperties);
    }
  }
  return S_OK;
}

}  // namespace nx::opc
