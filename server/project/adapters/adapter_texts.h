// The events the project's client adapters log, by message ID.
#pragma once

#include "platform/win/types.h"

namespace nx::project::adapters {

enum AdapterTextId : UINT {
  kEvtItemNotResolved = 1814,     // item ID (an OPC item add)
  kEvtDdeItemNotResolved = 1835,  // item ID (a DDE item)
};

// Logs the event with the item ID as its argument.
void LogItemEvent(UINT id, const WCHAR* itemId);

}  // namespace nx::project::adapters
