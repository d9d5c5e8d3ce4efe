#include "server/model/records/object_messages.h"

#include "platform/sync/message_queue.h"
#include "server/model/driver_host/runtime_services.h"

namespace nx::model {

void NotifyObjectAdded(WPARAM index, CTableObj* object) {
  SendMessageW(host::App().GetMainWindow(), kObjectAddedMessage, index, reinterpret_cast<LPARAM>(object));
}

void NotifyObjectChanged(CTableObj* object) {
  SendMessageW(host::App().GetMainWindow(), kObjectChangedMessage, 0, reinterpret_cast<LPARAM>(object));
}

}  // namespace nx::model
