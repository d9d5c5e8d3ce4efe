/*
 * Hands a message ID and its item ID to the server's event log.
 */
#include "server/project/adapters/adapter_texts.h"

#include "server/model/driver_host/server_messages.h"

namespace nx::project::adapters {

void LogItemEvent(UINT id, const WCHAR* itemId) { LogEventById(id, itemId); }

}  // namespace nx::project::adapters
