// The base of the pages of the log group's tabbed view: a form view over the page's dialog
// template that shows one log group's settings (or none) and opens its help topic on F1.
#pragma once

#include "platform/ui/frame/form_view.h"

namespace nx::tablogger {

class CLogGroupObj;

class CTabPage : public CFormView {
 public:
  CTabPage(UINT templateId, UINT helpContext) : CFormView(templateId), m_helpContext(helpContext) {}

  // Shows the group's settings; null: none.
  virtual void SetLogGroup(CLogGroupObj* group) = 0;
  // The page's help topic through the host's help.
  virtual void ShowHelp();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  UINT m_helpContext;
};

}  // namespace nx::tablogger
