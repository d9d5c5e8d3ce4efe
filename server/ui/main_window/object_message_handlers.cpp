#include "server/ui/main_window/object_message_handlers.h"

#include "platform/ui/window.h"
#include "server/ui/main_window/main_window_ids.h"

namespace nx::ui::main_window {
namespace {

CTableObj* ObjectOf(LPARAM lParam) { return reinterpret_cast<CTableObj*>(lParam); }

void HandleObject(CWnd& pane, UINT message, std::function<void(CTableObj*)> handler) {
  pane.HandleMessage(message, [handler = std::move(handler)](WPARAM, LPARAM lParam) {
    if (CTableObj* object = ObjectOf(lParam)) handler(object);
    return LRESULT{0};
  });
}

}  // namespace

void HandleObjectMessages(CWnd& pane, ObjectMessageHandlers handlers) {
  HandleObject(pane, kObjectAddedMessage, std::move(handlers.added));
  HandleObject(pane, kObjectChangedMessage, std::move(handlers.changed));
  HandleObject(pane, kObjectRemovedMessage, std::move(handlers.removed));
  pane.HandleMessage(kSelectObjectMessage, [select = std::move(handlers.select)](WPARAM, LPARAM lParam) {
    select(ObjectOf(lParam));
    return LRESULT{0};
  });
  pane.HandleMessage(kBulkUpdateMessage, [bulk = std::move(handlers.bulk)](WPARAM wParam, LPARAM) {
    bulk(wParam != 0);
    return LRESULT{0};
  });
}

}  // namespace nx::ui::main_window
