// One item of a client group as the client keeps it: what was asked for, what the server
// answered when it was added, and the last value, quality and time stamp it delivered.
#pragma once

#include <cstdint>
#include <string>

#include "platform/com/owned_variant.h"
#include "platform/opc/opc_types.h"
#include "platform/win/types.h"

namespace nx::opctarvel {

struct ItemRecord {
  std::u16string itemId;
  bool active = true;
  OPCHANDLE clientHandle = 0;
  OPCHANDLE serverHandle = 0;
  VARTYPE canonicalType = VT_EMPTY;
  DWORD accessRights = 0;
  com::OwnedVariant value;
  WORD quality = OPC_QUALITY_BAD;
  FILETIME timestamp{};
  // Values delivered since the item was added: data changes and read results.
  std::uint32_t updateCount = 0;
  // The outcome of the item's last read or write (S_OK when none failed).
  HRESULT lastError = S_OK;
};

}  // namespace nx::opctarvel
