#include "server/ui/main_window/parent_frame.h"

#include "platform/ui/frame/frame_wnd.h"

namespace nx::ui::main_window {

CWnd* ParentFrameOf(const CWnd& window) {
  for (CWnd* parent = window.GetParent(); parent != nullptr; parent = parent->GetParent()) {
    if (dynamic_cast<CFrameWnd*>(parent) != nullptr) return parent;
  }
  return nullptr;
}

}  // namespace nx::ui::main_window
