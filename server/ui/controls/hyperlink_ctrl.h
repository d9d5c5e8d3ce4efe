// CHyperLinkCtrl: a static text that opens its target (an address or a file; without one,
// its own text) with the desktop's handler when clicked. It answers hit tests as client
// area, so that it receives the mouse, and shows the cursor its owner gives it.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/controls.h"

namespace nx::controls {

class CHyperLinkCtrl : public CStatic {
 public:
  static constexpr COLORREF kLinkColour = 0x00FF0000;  // RGB(0, 0, 255)

  void SetTarget(const CString& target) { m_target = target; }
  const CString& GetTarget() const { return m_target; }
  void SetCursor(HCURSOR cursor) { m_cursor = cursor; }
  HCURSOR GetCursor() const { return m_cursor; }

  // Opens the target; false when its handler cannot be started.
  bool Open();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CString m_target;
  HCURSOR m_cursor = nullptr;
};

}  // namespace nx::controls
