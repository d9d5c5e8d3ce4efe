// The messages the main frame relays to a pane: objects added, changed and removed (each
// with its object), the object to select (null: nothing), and the bulk-update bracket.
#pragma once

#include <functional>

class CTableObj;
class CWnd;

namespace nx::ui::main_window {

struct ObjectMessageHandlers {
  std::function<void(CTableObj*)> added;  // never called with null
  std::function<void(CTableObj*)> changed;
  std::function<void(CTableObj*)> removed;
  std::function<void(CTableObj*)> select;  // null: select nothing
  std::function<void(bool)> bulk;          // true at the start
};

// Registers the handlers on the pane's window; each message answers 0.
void HandleObjectMessages(CWnd& pane, ObjectMessageHandlers handlers);

}  // namespace nx::ui::main_window
