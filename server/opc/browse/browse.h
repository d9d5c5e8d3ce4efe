// The OPC DA 3.0 browser of the server object (IOPCBrowse): the branches and items below an
// item ID, returned in portions with a continuation point, and the properties of items. It
// keeps nothing between calls. An interface part of its server: it has no references of its
// own.
#pragma once

#include "platform/opc/opc_da.h"
#include "server/opc/server_part.h"

namespace nx::opc {

class COpcBrowse final : public COpcServerPart<IOPCBrowse> {
 public:
  using COpcServerPart::COpcServerPart;

  HRESULT GetProperties(DWORD itemCount, LPWSTR* itemIds, BOOL returnPropertyValues, DWORD propertyCount,
                        DWORD* propertyIds, OPCITEMPROPERTIES** itemProperties) override;
  HRESULT Browse(LPWSTR itemId, LPWSTR* continuationPoint, DWORD maxElementsReturned, OPCBROWSEFILTER filter,
                 LPWSTR elementNameFilter, LPWSTR vendorFilter, BOOL returnAllProperties, BOOL returnPropertyValues,
                 DWORD propertyCount, DWORD* propertyIds, BOOL* moreElements, DWORD* count,
                 OPCBROWSEELEMENT** elements) override;
};

}  // namespace nx::opc
