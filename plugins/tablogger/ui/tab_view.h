// The upper right pane of the configuration window: the pages of the selected log group.
// The pages are made when the first group is shown and removed when none is; each page is
// told of every group shown. Leaving a group saves and validates the page on display.
#pragma once

#include <memory>

#include "platform/ui/frame/view.h"

namespace nx::tablogger {

class CGeneralTabPage;
class CLogGroupObj;
class CMainWnd;

class CTabView final : public CView {
 public:
  explicit CTabView(CMainWnd& window);
  ~CTabView() override;

  // The page on display takes over its data; false when it rejects its input (the page
  // says why). True without a page.
  bool ValidateActivePage();
  // Shows the group's pages, or none for null.
  void SetLogGroup(CLogGroupObj* group);
  CLogGroupObj* GetLogGroup() const { return m_group; }
  // The page on display; null without a group.
  CGeneralTabPage* GetActivePage() const { return m_general.get(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CMainWnd& m_window;
  CLogGroupObj* m_group = nullptr;
  std::unique_ptr<CGeneralTabPage> m_general;
};

}  // namespace nx::tablogger
