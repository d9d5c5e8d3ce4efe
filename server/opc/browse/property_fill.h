// The properties of one item ID as OPC DA 3.0 browsing returns them (OPCITEMPROPERTIES): all of
// the item's properties or those asked for, with or without values.
#pragma once

#include <string>

#include "platform/opc/opc_types.h"

namespace nx::opc {

struct PropertyRequest {
  bool returnAll = false;
  bool returnValues = false;
  DWORD count = 0;
  const DWORD* ids = nullptr;
};

// Fills the zeroed record for the item ID. The record's error is OPC_E_INVALIDITEMID for an ID
// that names no item, E_FAIL while the server refuses requests, E_OUTOFMEMORY when the
// properties cannot be allocated (the record then holds none), S_FALSE when an asked-for
// property does not exist (it keeps OPC_E_INVALID_PID), else S_OK.
void FillItemProperties(OPCITEMPROPERTIES& record, const std::u16string& itemId, const PropertyRequest& request);
// Frees what a filled record holds (not the record itself).
void ClearItemProperties(OPCITEMPROPERTIES& record);

}  // namespace nx::opc
