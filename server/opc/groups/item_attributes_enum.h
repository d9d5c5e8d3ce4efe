// IEnumOPCItemAttributes over a snapshot of a group's items: each element handed out is a deep
// copy in task memory that the client frees. Independent of later changes to the group.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/opc/opc_da.h"

namespace nx::opc {

// One item's attributes as the enumerator keeps them.
struct ItemAttributes {
  std::u16string accessPath;
  std::u16string itemId;
  bool active = false;
  OPCHANDLE clientHandle = 0;
  OPCHANDLE serverHandle = 0;
  DWORD accessRights = 0;
  VARTYPE requestedType = VT_EMPTY;
  VARTYPE canonicalType = VT_EMPTY;
};

class COpcItemAttributesEnum final : public IEnumOPCItemAttributes {
 public:
  // Null when it cannot be made; the creator takes the first reference.
  static COpcItemAttributesEnum* Make(std::vector<ItemAttributes> items, std::size_t position = 0);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override;
  HRESULT Next(ULONG celt, OPCITEMATTRIBUTES** items, ULONG* fetched) override;
  // Moves only when the position stays inside the list (skipping to the end is S_FALSE).
  HRESULT Skip(ULONG celt) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumOPCItemAttributes** copy) override;

 private:
  COpcItemAttributesEnum(std::vector<ItemAttributes> items, std::size_t position)
      : m_items(std::move(items)), m_position(position) {}
  ~COpcItemAttributesEnum() = default;

  std::vector<ItemAttributes> m_items;
  std::size_t m_position;
  std::atomic<ULONG> m_references{0};
};

// Frees the strings of `count` attributes handed out (the array itself stays).
void FreeItemAttributes(OPCITEMATTRIBUTES* items, std::size_t count);

}  // namespace nx::opc
