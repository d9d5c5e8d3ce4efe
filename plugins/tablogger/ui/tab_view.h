// The upper right pane of the configuration window: a tab control over the three pages of
// the selected log group, General, Data Map and Triggers, one shown at a time. The pages are
// made when the first group is shown and removed when none is; each page is told of every
// group shown. Leaving a page saves and validates it first; a page that rejects its input
// stays on display.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/frame/view.h"
#include "platform/ui/tab_ctrl.h"

namespace nx::tablogger {

class CLogGroupObj;
class CMainWnd;
class CTabPage;

class CTabView final : public CView {
 public:
  static constexpr UINT kTabs = 100;
  static constexpr int kPageCount = 3;

  explicit CTabView(CMainWnd& window);
  ~CTabView() override;

  // The page on display takes over its data; false when it rejects its input (the page
  // says why). True with fewer than two pages.
  bool ValidateActivePage();
  // Shows the group's pages, or none for null. Without `validate` the page on display is
  // not checked when the user leaves it until the rebuild ends.
  void SetLogGroup(CLogGroupObj* group, bool validate = true);
  CLogGroupObj* GetLogGroup() const { return m_group; }
  // Leaves the page on display (saving and checking it while the validate-on-switch flag is
  // set, reloading it otherwise) and shows the page at `index`; false, nothing changed, when
  // the page on display rejects its input or the index names no page.
  bool SetActivePage(int index);
  int GetActivePageIndex() const { return m_active; }
  // The page on display; null without a group.
  CTabPage* GetActivePage() const { return GetPage(m_active); }
  CTabPage* GetPage(int index) const;
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CTabCtrl& GetTabCtrl() { return m_tabs; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void CreatePages();
  void RemovePages();
  void LayOut();
  // The Tab key left the last control of a page: the next page, or the log group tree.
  void Advance();

  CMainWnd& m_window;
  CLogGroupObj* m_group = nullptr;
  CTabCtrl m_tabs;
  std::vector<std::unique_ptr<CTabPage>> m_pages;
  int m_active = -1;
  bool m_validateOnSwitch = true;
};

}  // namespace nx::tablogger
