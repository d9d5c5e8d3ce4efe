/*
 * Serves a frozen list of item attributes to a client in batches, starting from a saved position.
 * Next passes each element through HandOut, which uses CopyText for the strings, and advances the
 * position only when the whole batch is ready. Clone passes the list and the position to Make, so
 * the two enumerators then move independently. Next, Skip, Reset and Clone first ask the request
 * guard and fail with E_FAIL when it refuses.
 */
#include "server/opc/groups/item_attributes_enum.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/com/task_memory.h"
#include "server/opc/server_state.h"

namespace nx::opc {
namespace {

// A task-memory copy; null for an empty text when `nullWhenEmpty`.
bool CopyText(const std::u16string& text, bool nullWhenEmpty, LPWSTR& copy) {
  copy = nullptr;
  if (text.empty() && nullWhenEmpty) return true;
  // One extra unit carries the terminator: a text of 3 characters takes (3 + 1) * 2 = 8 bytes.
  copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(char16_t)));
  if (copy == nullptr) return false;
  std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  return true;
}

bool HandOut(const ItemAttributes& kept, OPCITEMATTRIBUTES& slot) {
  // The slot is raw memory from CoTaskMemAlloc, so it is cleared first; otherwise the failure path
  // below would free stray pointers.
  slot = OPCITEMATTRIBUTES{};
  VariantInit(&slot.vEUInfo);
  if (!CopyText(kept.accessPath, true, slot.szAccessPath) || !CopyText(kept.itemId, false, slot.szItemID)) {
    FreeItemAttributes(&slot, 1);
    return false;
  }
  slot.bActive = kept.active ? TRUE : FALSE;
  slot.hClient = kept.clientHandle;
  slot.hServer = kept.serverHandle;
  slot.dwAccessRights = kept.accessRights;
  slot.vtRequestedDataType = kept.requestedType;
  slot.vtCanonicalDataType = kept.canonicalType;
  slot.dwEUType = OPC_NOENUM;
  return true;
}

}  // namespace

void FreeItemAttributes(OPCITEMATTRIBUTES* items, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    CoTaskMemFree(items[i].szAccessPath);
    CoTaskMemFree(items[i].szItemID);
    items[i].szAccessPath = nullptr;
    items[i].szItemID = nullptr;
    VariantClear(&items[i].vEUInfo);
  }
}

COpcItemAttributesEnum* COpcItemAttributesEnum::Make(std::vector<ItemAttributes> items, std::size_t position) {
  return new (std::nothrow) COpcItemAttributesEnum(std::move(items), position);
}

HRESULT COpcItemAttributesEnum::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_INVALIDARG;
  *object = nullptr;
  if (iid != IID_IUnknown && iid != IID_IEnumOPCItemAttributes) return E_NOINTERFACE;
  *object = static_cast<IEnumOPCItemAttributes*>(this);
  AddRef();
  return S_OK;
}

ULONG COpcItemAttributesEnum::Release() {
  const ULONG left = --m_references;
  if (left == 0) delete this;
  return left;
}

HRESULT COpcItemAttributesEnum::Next(ULONG celt, OPCITEMATTRIBUTES** items, ULONG* fetched) {
  const COpcRequestGuard guard;
  if (!guard.Admitted()) return E_FAIL;
  // The fetched count may be left out only for a single element, where S_OK or S_FALSE already
  // tells whether one came.
  if ((fetched == nullptr && celt != 1) || items == nullptr) return E_POINTER;
  *items = nullptr;
  if (fetched != nullptr) *fetched = 0;
  if (celt == 0 || m_position >= m_items.size()) return S_FALSE;
  // With 5 items, position 3 and celt 4, count is 2, the position ends at 5 and the result is
  // S_FALSE.
  const std::size_t count = std::min<std::size_t>(celt, m_items.size() - m_position);
  auto* out = static_cast<OPCITEMATTRIBUTES*>(CoTaskMemAlloc(count * sizeof(OPCITEMATTRIBUTES)));
  if (out == nullptr) return E_OUTOFMEMORY;
  for (std::size_t i = 0; i < count; ++i) {
    if (!HandOut(m_items[m_position + i], out[i])) {
      // HandOut has already freed the strings of element i, so only the i finished ones before it
      // remain. m_position has not moved, and the client can ask for the same batch again.
      FreeItemAttributes(out, i);
      CoTaskMemFree(out);
      return E_OUTOFMEMORY;
    }
  }
  m_position += count;
  *items = out;
  if (fetched != nullptr) *fetched = static_cast<ULONG>(count);
  return count == celt ? S_OK : S_FALSE;
}

HRESULT COpcItemAttributesEnum::Skip(ULONG celt) {
  const COpcRequestGuard guard;
  if (!guard.Admitted()) return E_FAIL;
  if (m_position + celt >= m_items.size()) return S_FALSE;
  m_position += celt;
  return S_OK;
}

HRESULT COpcItemAttributesEnum::Reset() {
  const COpcRequestGuard guard;
  if (!guard.Admitted()) return E_FAIL;
  m_position = 0;
  return S_OK;
}

HRESULT COpcItemAttributesEnum::Clone(IEnumOPCItemAttributes** copy) {
  const COpcRequestGuard guard;
  if (!guard.Admitted()) return E_FAIL;
  if (copy == nullptr) return E_POINTER;
  *copy = nullptr;
  try {
    // Copying m_items for the by-value parameter can throw bad_alloc, while a failed allocation of
    // the object itself gives null; both end as E_OUTOFMEMORY.
    COpcItemAttributesEnum* made = Make(m_items, m_position);
    if (made == nullptr) return E_OUTOFMEMORY;
    made->AddRef();
    *copy = made;
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace nx::opc
