// The group's items: creation, binding to the tag database, and IOPCItemMgt.
#include <cstring>
#include <memory>
#include <vector>

#include "platform/com/task_memory.h"
#include "platform/opc/opc_errors.h"
#include "server/opc/call_lines.h"
#include "server/opc/groups/can_convert.h"
#include "server/opc/groups/item_attributes_enum.h"
#include "server/opc/groups/item_call.h"
#include "server/opc/groups/opc_group.h"
#include "server/opc/groups/opc_item.h"
#include "server/opc/groups/task_array.h"
#include "server/opc/groups/trace_values.h"
#include "server/opc/opc_trace.h"
#include "server/opc/server_module.h"
#include "server/opc/server_state.h"

namespace nx::opc {
namespace {

std::u16string Text(LPCWSTR text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

std::u16string FullItemId(const OPCITEMDEF& definition) {
  const std::u16string path = Text(definition.szAccessPath);
  const std::u16string id = Text(definition.szItemID);
  return path.empty() ? id : path + u"." + id;
}

void TraceDefinitions(COpcTrace& trace, const OPCITEMDEF* items, DWORD count) {
  if (items == nullptr || !trace.IsOpen()) return;
  for (DWORD i = 0; i < count; ++i) {
    trace.Line(u"[in] ItemID [%d] = %s", i, Text(items[i].szItemID).c_str());
    trace.Line(u"[in] AccessPath [%d] = %s", i, Text(items[i].szAccessPath).c_str());
    trace.Line(u"[in] RequestedDataType [%d] = 0x%04X", i, items[i].vtRequestedDataType);
    trace.Line(u"[in] Active [%d] = %s", i, TrueFalse(items[i].bActive != FALSE));
    trace.Line(u"[in] ClientHandle [%d] = 0x%08X", i, items[i].hClient);
    trace.Line(u"[in] Blob [%d] = 0x%08X", i, PointerValue(items[i].pBlob));
    trace.Line(u"[in] BlobSize [%d] = %d", i, items[i].dwBlobSize);
  }
}

}  // namespace

COpcItem* COpcGroup::FindItem(OPCHANDLE handle) const {
  std::lock_guard items(m_itemLock);
  const auto found = m_itemsByHandle.find(handle);
  return found != m_itemsByHandle.end() ? *found->second : nullptr;
}

COpcItem* COpcGroup::CreateItem() {
  std::lock_guard items(m_itemLock);
  auto item = std::make_unique<COpcItem>(this);
  m_items.push_front(item.get());
  m_itemsByHandle[item->ServerHandle()] = m_items.begin();
  m_passItemsStale = true;
  return item.release();
}

COpcItem* COpcGroup::CloneItem(const COpcItem& source) {
  std::lock_guard items(m_itemLock);
  auto item = std::make_unique<COpcItem>(this, source);
  m_items.push_front(item.get());
  m_itemsByHandle[item->ServerHandle()] = m_items.begin();
  m_passItemsStale = true;
  return item.release();
}

void COpcGroup::DestroyItem(COpcItem* item) {
  std::lock_guard items(m_itemLock);
  const auto found = m_itemsByHandle.find(item->ServerHandle());
  if (found != m_itemsByHandle.end()) {
    m_items.erase(found->second);
    m_itemsByHandle.erase(found);
    m_passItemsStale = true;
  }
  delete item;
}

HRESULT COpcGroup::AddItemToDatabase(COpcItem& item, VARTYPE& type, DWORD& access) {
  // A sampled item's tag is scanned at its sampling rate.
  const DWORD samplingRate = item.GetSamplingRate();
  const HRESULT result = GetServerServices()->AddItem(&item, item.GetFullItemId(), type, access,
                                                      samplingRate != 0 ? samplingRate : m_revisedRate.load());
  if (SUCCEEDED(result)) item.SetAdded(true);
  return result;
}

HRESULT COpcGroup::RemoveItemFromDatabase(COpcItem& item) {
  if (!item.IsAdded()) return S_OK;
  const HRESULT result = GetServerServices()->RemoveItem(&item);
  item.SetAdded(false);
  return result;
}

bool COpcGroup::ReAddItem(COpcItem& item) {
  const bool wasActive = item.IsActive();
  if (wasActive) item.SetActive(false, false);
  if (FAILED(RemoveItemFromDatabase(item))) return false;
  VARTYPE type = item.GetCanonicalType();
  DWORD access = item.GetAccessRights();
  if (FAILED(AddItemToDatabase(item, type, access))) return false;
  if (wasActive) item.SetActive(true, true);
  return true;
}

bool COpcGroup::CanConvertTo(VARTYPE requested, VARTYPE canonical) const {
  const COpcComplianceSettings& compliance = GetOpcComplianceSettings();
  const LCID lcid = compliance.Get(ComplianceOption::kRespectClientLanguageId) ? GetLocale() : 0;
  return CanConvert(requested, canonical, compliance.Get(ComplianceOption::kDataTypeHandling205A), lcid);
}

HRESULT COpcGroup::ValidateItemId(const std::u16string& itemId, VARTYPE& type, DWORD& access) {
  return GetServerServices()->ValidateItem(itemId, type, access, m_revisedRate);
}

HRESULT COpcGroup::AddItems(DWORD count, OPCITEMDEF* items, OPCITEMRESULT** results, HRESULT** errors) {
  Call call(31, u"IOPCItemMgt::AddItems ()", m_clientId, static_cast<IOPCItemMgt*>(this), GetName(), count);
  if (count != 0) TraceDefinitions(call.trace, items, count);
  if (!call.Admitted()) return E_FAIL;
  if (count == 0 || items == nullptr || results == nullptr || errors == nullptr) return call.InvalidArguments();
  *results = nullptr;
  *errors = nullptr;
  TaskArray<OPCITEMRESULT> out(count);
  TaskArray<HRESULT> outErrors(count);
  if (!out || !outErrors) return call.OutOfMemory();
  COpcServerServices& services = *GetServerServices();
  std::lock_guard lock(m_itemLock);
  // A group cut off from its server (forced removal, shutdown) keeps no items: its update
  // thread has ended and nothing would detach them from their tags again.
  if (m_itemsReleased) {
    call.trace.Line(u"This group has been previously removed.  Result = 0x%08X", E_FAIL);
    return E_FAIL;
  }
  for (DWORD i = 0; i < count; ++i) {
    if (!ServerRunning()) return call.Aborted();
    const OPCITEMDEF& definition = items[i];
    COpcItem* item = CreateItem();
    item->SetItemId(Text(definition.szItemID));
    const std::u16string path = Text(definition.szAccessPath);
    HRESULT result = S_OK;
    if (!path.empty()) {
      if (services.IsValidBranch(path) == S_OK) {
        item->SetAccessPath(path);
      } else {
        result = OPC_E_UNKNOWNPATH;
      }
    }
    item->SetRequestedType(definition.vtRequestedDataType);
    item->SetClientHandle(definition.hClient);
    VARTYPE type = definition.vtRequestedDataType;
    DWORD access = OPC_READABLE;
    if (SUCCEEDED(result)) result = AddItemToDatabase(*item, type, access);
    if (FAILED(result)) {
      DestroyItem(item);
      if (result == E_FAIL) result = FullItemId(definition).empty() ? OPC_E_INVALIDITEMID : OPC_E_UNKNOWNITEMID;
      outErrors[i] = result;
      continue;
    }
    item->SetCanonicalType(type);
    item->SetAccessRights(access);
    const VARTYPE requested = definition.vtRequestedDataType;
    if (requested != VT_EMPTY && requested != type) {
      if (!CanConvertTo(requested, type)) {
        RemoveItemFromDatabase(*item);
        DestroyItem(item);
        outErrors[i] = OPC_E_BADTYPE;
        continue;
      }
      item->SetConverts(true);
    }
    out[i].hServer = item->ServerHandle();
    out[i].vtCanonicalDataType = type;
    out[i].dwAccessRights = access;
    item->SetActive(definition.bActive != FALSE, true);
    outErrors[i] = result;
  }
  const HRESULT result = call.Finish(&outErrors[0], count);
  for (DWORD i = 0; i < count && call.trace.IsOpen(); ++i) {
    if (FAILED(outErrors[i])) continue;
    call.trace.Line(u"[out] CanonicalDataType [%d] = 0x%04X", i, out[i].vtCanonicalDataType);
    call.trace.Line(u"[out] ServerHandle [%d] = 0x%08X", i, out[i].hServer);
    call.trace.Line(u"[out] AccessRights [%d] = %d", i, out[i].dwAccessRights);
    call.trace.Line(u"[out] dwBlobSize [%d] = %d", i, 0);
  }
  *results = out.Release();
  *errors = outErrors.Release();
  return result;
}

HRESULT COpcGroup::ValidateItems(DWORD count, OPCITEMDEF* items, BOOL blobUpdate, OPCITEMRESULT** results,
                                 HRESULT** errors) {
  Call call(37, u"IOPCItemMgt::ValidateItems ()", m_clientId, static_cast<IOPCItemMgt*>(this), GetName(), count);
  if (items != nullptr && count != 0) {
    call.trace.Line(u"[in] BlobUpdate = %s", TrueFalse(blobUpdate != FALSE));
    TraceDefinitions(call.trace, items, count);
  }
  if (!call.Admitted()) return E_FAIL;
  if (count == 0 || items == nullptr || results == nullptr || errors == nullptr) return call.InvalidArguments();
  *results = nullptr;
  *errors = nullptr;
  TaskArray<OPCITEMRESULT> out(count);
  TaskArray<HRESULT> outErrors(count);
  if (!out || !outErrors) return call.OutOfMemory();
  for (DWORD i = 0; i < count; ++i) {
    if (!ServerRunning()) return call.Aborted();
    const OPCITEMDEF& definition = items[i];
    const std::u16string fullId = FullItemId(definition);
    const VARTYPE requested = definition.vtRequestedDataType;
    VARTYPE type = requested;
    DWORD access = OPC_READABLE;
    HRESULT result = ValidateItemId(fullId, type, access);
    if (FAILED(result)) {
      if (result == E_FAIL) {
        const std::u16string path = Text(definition.szAccessPath);
        if (fullId.empty()) {
          result = OPC_E_INVALIDITEMID;
        } else if (!path.empty() && GetServerServices()->IsValidBranch(path) != S_OK) {
          result = OPC_E_UNKNOWNPATH;
        } else {
          result = OPC_E_UNKNOWNITEMID;
        }
      }
      outErrors[i] = result;
      continue;
    }
    if (requested != VT_EMPTY && requested != type) {
      if (!CanConvertTo(requested, type)) {
        outErrors[i] = OPC_E_BADTYPE;
        continue;
      }
      type = requested;
    }
    out[i].vtCanonicalDataType = type;
    out[i].dwAccessRights = access;
    outErrors[i] = S_OK;
  }
  const HRESULT result = call.Finish(&outErrors[0], count);
  for (DWORD i = 0; i < count && call.trace.IsOpen(); ++i) {
    if (FAILED(outErrors[i])) continue;
    call.trace.Line(u"[out] ItemIDResult [%d] = 0x%08X", i, out[i].hServer);
    call.trace.Line(u"[out] CanonicalDataType [%d] = 0x%04X", i, out[i].vtCanonicalDataType);
    call.trace.Line(u"[out] AccessRights [%d] = %d", i, out[i].dwAccessRights);
  }
  *results = out.Release();
  *errors = outErrors.Release();
  return result;
}

HRESULT COpcGroup::RemoveItems(DWORD count, OPCHANDLE* serverItems, HRESULT** errors) {
  Call call(33, u"IOPCItemMgt::RemoveItems ()", m_clientId, static_cast<IOPCItemMgt*>(this), GetName(), count);
  if (count != 0) TraceHandles(call.trace, serverItems, count);
  if (!call.Admitted()) return E_FAIL;
  if (count == 0 || serverItems == nullptr || errors == nullptr) return call.InvalidArguments();
  return ForEachHandle(
      call, m_itemLock, [this](OPCHANDLE h) { return FindItem(h); }, count, serverItems, errors,
      WhenStopping::kFailRest,
      [this](COpcItem& item, DWORD) {
        item.SetActive(false, true);
        const HRESULT removed = RemoveItemFromDatabase(item);
        DestroyItem(&item);
        return removed;
      });
}

HRESULT COpcGroup::SetActiveState(DWORD count, OPCHANDLE* serverItems, BOOL active, HRESULT** errors) {
  Call call(34, u"IOPCItemMgt::SetActiveState ()", m_clientId, static_cast<IOPCItemMgt*>(this), GetName(), count);
  if (serverItems != nullptr && count != 0) {
    call.trace.Line(u"[in] Active = %s", TrueFalse(active != FALSE));
    TraceHandles(call.trace, serverItems, count);
  }
  if (!call.Admitted()) return E_FAIL;
  if (count == 0 || serverItems == nullptr || errors == nullptr) return call.InvalidArguments();
  return ForEachHandle(
      call, m_itemLock, [this](OPCHANDLE h) { return FindItem(h); }, count, serverItems, errors,
      WhenStopping::kAbortCall,
      [active](COpcItem& item, DWORD) { return item.SetActive(active != FALSE, true) ? S_OK : E_FAIL; });
}

HRESULT COpcGroup::SetClientHandles(DWORD count, OPCHANDLE* serverItems, OPCHANDLE* clientItems, HRESULT** errors) {
  Call call(35, u"IOPCItemMgt::SetClientHandles ()", m_clientId, static_cast<IOPCItemMgt*>(this), GetName(), count);
  if (count != 0) TraceHandles(call.trace, serverItems, count);
  if (clientItems != nullptr && call.trace.IsOpen()) {
    for (DWORD i = 0; i < count; ++i) call.trace.Line(u"[in] ClientHandle [%d] = 0x%08X", i, clientItems[i]);
  }
  if (!call.Admitted()) return E_FAIL;
  if (count == 0 || serverItems == nullptr || clientItems == nullptr || errors == nullptr)
    return call.InvalidArguments();
  return ForEachHandle(
      call, m_itemLock, [this](OPCHANDLE h) { return FindItem(h); }, count, serverItems, errors, WhenStopping::kCarryOn,
      [clientItems](COpcItem& item, DWORD i) {
        item.SetClientHandle(clientItems[i]);
        return S_OK;
      });
}

HRESULT COpcGroup::SetDatatypes(DWORD count, OPCHANDLE* serverItems, VARTYPE* requestedTypes, HRESULT** errors) {
  Call call(36, u"IOPCItemMgt::SetDataTypes ()", m_clientId, static_cast<IOPCItemMgt*>(this), GetName(), count);
  if (count != 0) TraceHandles(call.trace, serverItems, count);
  if (requestedTypes != nullptr && call.trace.IsOpen()) {
    for (DWORD i = 0; i < count; ++i) call.trace.Line(u"[in] RequestedDataType [%d] = 0x%04X", i, requestedTypes[i]);
  }
  if (!call.Admitted()) return E_FAIL;
  if (count == 0 || serverItems == nullptr || requestedTypes == nullptr || errors == nullptr)
    return call.InvalidArguments();
  return ForEachHandle(
      call, m_itemLock, [this](OPCHANDLE h) { return FindItem(h); }, count, serverItems, errors,
      WhenStopping::kAbortCall,
      [this, requestedTypes](COpcItem& item, DWORD i) {
        const VARTYPE requested = requestedTypes[i];
        const bool wasActive = item.IsActive();
        if (wasActive) item.SetActive(false, true);
        HRESULT result = S_OK;
        if (SUCCEEDED(GetServerServices()->SetItemDataType(&item, requested))) {
          item.SetConverts(false);
          item.SetCanonicalType(requested);
          item.SetRequestedType(requested);
        } else if (CanConvertTo(requested, item.GetCanonicalType())) {
          item.SetConverts(true);
          item.SetRequestedType(requested);
        } else {
          item.SetConverts(false);
          result = OPC_E_BADTYPE;
        }
        if (wasActive) item.SetActive(true, true);
        return result;
      });
}

HRESULT COpcGroup::CreateEnumerator(REFIID iid, LPUNKNOWN* enumerator) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(32, u"IOPCItemMgt::CreatEnumerator ()", m_clientId, static_cast<IOPCItemMgt*>(this));
  trace.Line(u"GroupName = %s", GetName().c_str());
  const COpcRequestGuard guard;
  if (!guard.Admitted()) {
    trace.Line(kRejectingLine, E_FAIL);
    return E_FAIL;
  }
  if (enumerator == nullptr || iid != IID_IEnumOPCItemAttributes) {
    trace.Line(kInvalidArgumentsLine, E_INVALIDARG);
    return E_INVALIDARG;
  }
  *enumerator = nullptr;
  std::vector<ItemAttributes> attributes;
  {
    std::lock_guard lock(m_itemLock);
    if (m_items.empty()) {
      trace.Line(u"There are no items to enumerator.  Result = 0x%08X", S_FALSE);
      return S_FALSE;
    }
    try {
      attributes.reserve(m_items.size());
      for (const COpcItem* item : m_items) {
        ItemAttributes& a = attributes.emplace_back();
        a.accessPath = item->GetAccessPath();
        a.itemId = item->GetItemId();
        a.active = item->IsActive();
        a.clientHandle = item->GetClientHandle();
        a.serverHandle = item->ServerHandle();
        a.accessRights = item->GetAccessRights();
        a.requestedType = item->GetRequestedType();
        a.canonicalType = item->Converts() && a.requestedType != VT_EMPTY ? a.requestedType : item->GetCanonicalType();
      }
    } catch (const std::bad_alloc&) {
      trace.Line(kOutOfMemoryLine, E_OUTOFMEMORY);
      return E_OUTOFMEMORY;
    }
  }
  if (trace.IsOpen()) {
    DWORD i = 0;
    for (const ItemAttributes& a : attributes) {
      trace.Line(u"[out] ItemID [%d] = %s", i, a.itemId.c_str());
      trace.Line(u"[out] AccessPath [%d] = %s", i, a.accessPath.c_str());
      trace.Line(u"[out] Active [%d] = %s", i, TrueFalse(a.active));
      trace.Line(u"[out] ServerHandle [%d] = 0x%08X", i, a.serverHandle);
      trace.Line(u"[out] ClientHandle [%d] = 0x%08X", i, a.clientHandle);
      trace.Line(u"[out] AccessRights [%d] = %d", i, a.accessRights);
      trace.Line(u"[out] RequestedDataType [%d] = 0x%04X", i, a.requestedType);
      trace.Line(u"[out] CanonicalDataType [%d] = 0x%04X", i, a.canonicalType);
      trace.Line(u"[out] EUType [%d] = OPC_NOENUM", i);
      ++i;
    }
  }
  COpcItemAttributesEnum* made = COpcItemAttributesEnum::Make(std::move(attributes));
  if (made == nullptr) {
    trace.Line(kOutOfMemoryLine, E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  const HRESULT result = made->QueryInterface(iid, reinterpret_cast<void**>(enumerator));
  trace.Line(kSucceededLine, result);
  return result;
}

HRESULT COpcGroup::SetItemDeadband(DWORD count, OPCHANDLE* serverItems, FLOAT* percentDeadband, HRESULT** errors) {
  Call call(85, u"IOPCItemDeadbandMgt::SetItemDeadband ()", m_clientId, static_cast<IOPCItemDeadbandMgt*>(this),
            GetName(), count);
  if (count != 0) TraceHandles(call.trace, serverItems, count);
  for (DWORD i = 0; percentDeadband != nullptr && i < count && call.trace.IsOpen(); ++i)
    call.trace.Line(u"[in] PercentDeadband [%d] = %f", i, static_cast<double>(percentDeadband[i]));
  if (!call.Admitted()) return E_FAIL;
  if (count == 0 || serverItems == nullptr || percentDeadband == nullptr || errors == nullptr)
    return call.InvalidArguments();
  return ForEachHandle(
      call, m_itemLock, [this](OPCHANDLE h) { return FindItem(h); }, count, serverItems, errors, WhenStopping::kCarryOn,
      [percentDeadband](COpcItem& item, DWORD i) {
        const double percent = percentDeadband[i];
        // NaN fails both comparisons.
        if (!(percent >= 0.0 && percent <= 100.0)) return E_INVALIDARG;
        item.SetDeadband(percent / 100.0, true);
        return S_OK;
      });
}

HRESULT COpcGroup::GetItemDeadband(DWORD count, OPCHANDLE* serverItems, FLOAT** percentDeadband, HRESULT** errors) {
  Call call(86, u"IOPCItemDeadbandMgt::GetItemDeadband ()", m_clientId, static_cast<IOPCItemDeadbandMgt*>(this),
            GetName(), count);
  if (count != 0) TraceHandles(call.trace, serverItems, count);
  if (!call.Admitted()) return E_FAIL;
  if (count == 0 || serverItems == nullptr || percentDeadband == nullptr || errors == nullptr)
    return call.InvalidArguments();
  *percentDeadband = nullptr;
  TaskArray<FLOAT> out(count);
  if (!out) return call.OutOfMemory();
  const HRESULT result = ForEachHandle(
      call, m_itemLock, [this](OPCHANDLE h) { return FindItem(h); }, count, serverItems, errors, WhenStopping::kCarryOn,
      [&out](COpcItem& item, DWORD i) {
        if (!item.HasOwnDeadband()) return OPC_E_DEADBANDNOTSET;
        out[i] = static_cast<FLOAT>(item.GetDeadband() * 100.0);
        return S_OK;
      });
  if (FAILED(result)) return result;
  for (DWORD i = 0; i < count && call.trace.IsOpen(); ++i) {
    if (SUCCEEDED((*errors)[i])) call.trace.Line(u"[out] PercentDeadband [%d] = %f", i, static_cast<double>(out[i]));
  }
  *percentDeadband = out.Release();
  return result;
}

HRESULT COpcGroup::ClearItemDeadband(DWORD count, OPCHANDLE* serverItems, HRESULT** errors) {
  Call call(87, u"IOPCItemDeadbandMgt::ClearItemDeadband ()", m_clientId, static_cast<IOPCItemDeadbandMgt*>(this),
            GetName(), count);
  if (count != 0) TraceHandles(call.trace, serverItems, count);
  if (!call.Admitted()) return E_FAIL;
  if (count == 0 || serverItems == nullptr || errors == nullptr) return call.InvalidArguments();
  const double groupDeadband = GetDeadband();
  return ForEachHandle(
      call, m_itemLock, [this](OPCHANDLE h) { return FindItem(h); }, count, serverItems, errors, WhenStopping::kCarryOn,
      [groupDeadband](COpcItem& item, DWORD) {
        if (!item.HasOwnDeadband()) return OPC_E_DEADBANDNOTSET;
        item.SetDeadband(groupDeadband, false);
        return S_OK;
      });
}

}  // namespace nx::opc
