// CSplitterWndEx: a static splitter whose bars can be frozen. While it is not movable it
// answers hit tests with HTNOWHERE and ignores presses on its bars, so the panes keep their
// sizes; the panes themselves still get the mouse.
#pragma once

#include "platform/ui/frame/splitter_wnd.h"

namespace nx::controls {

class CSplitterWndEx : public CSplitterWnd {
 public:
  void SetMovable(bool movable) { m_movable = movable; }
  bool IsMovable() const { return m_movable; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool m_movable = true;
};

}  // namespace nx::controls
