// The frame window a pane lives in, which its keys and clicks ask for the next pane, the
// context menu and the properties command.
#pragma once

class CWnd;

namespace nx::ui::main_window {

// The nearest ancestor of the window that is a frame; null when there is none.
CWnd* ParentFrameOf(const CWnd& window);

}  // namespace nx::ui::main_window
