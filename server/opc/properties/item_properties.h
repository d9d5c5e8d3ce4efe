// The item-properties part of the server object (IOPCItemProperties): the properties an item
// has, their values and their item IDs. Every call works on a temporary item of its own and
// keeps nothing. An interface part of its server: it has no references of its own.
#pragma once

#include "platform/opc/opc_da.h"
#include "server/opc/server_part.h"

namespace nx::opc {

class COpcItemProperties final : public COpcServerPart<IOPCItemProperties> {
 public:
  using COpcServerPart::COpcServerPart;

  HRESULT QueryAvailableProperties(LPWSTR itemId, DWORD* count, DWORD** propertyIds, LPWSTR** descriptions,
                                   VARTYPE** dataTypes) override;
  HRESULT GetItemProperties(LPWSTR itemId, DWORD count, DWORD* propertyIds, VARIANT** data, HRESULT** errors) override;
  HRESULT LookupItemIDs(LPWSTR itemId, DWORD count, DWORD* propertyIds, LPWSTR** newItemIds, HRESULT** errors) override;
};

}  // namespace nx::opc
