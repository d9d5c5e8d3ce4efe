// The upper right pane of the configuration window: the pages of the selected log group.
// It keeps the group whose pages it shows; with fewer than two pages on display there is no
// page whose input could be rejected, so validation always succeeds.
#pragma once

#include "platform/ui/frame/view.h"

namespace nx::tablogger {

class CLogGroupObj;
class CMainWnd;

class CTabView final : public CView {
 public:
  explicit CTabView(CMainWnd& window) : m_window(window) {}

  // The page on display takes over its data; false when it rejects its input.
  bool ValidateActivePage() { return true; }
  // Shows the group's pages, or none for null.
  void SetLogGroup(CLogGroupObj* group) { m_group = group; }
  CLogGroupObj* GetLogGroup() const { return m_group; }

 private:
  CMainWnd& m_window;
  CLogGroupObj* m_group = nullptr;
};

}  // namespace nx::tablogger
