// CTabView: the top-left pane of the main window, two trees on two tabs: the channel and
// device tree and the advanced tag tree. One of them is shown at a time, above the tab strip;
// the selected item of the shown tree is drawn bold, and the tag view lists the contents of
// the object it stands for whenever the selection or the tab changes.
//
// The tag view lists nothing while the advanced tag tree is shown.
//
// User-interface thread only.
#pragma once

#include <memory>

#include "platform/ui/frame/form_view.h"
#include "platform/ui/image_list.h"
#include "platform/ui/tab_ctrl.h"
#include "platform/ui/tree_ctrl.h"
#include "platform/ui/tree_view_messages.h"

class CProject;
class CTableObj;

namespace nx::project::editing {
class CProjectEditor;
}

namespace nx::computed::views {
class CAdvancedView;
}

namespace nx::ui::main_window {

class CDeviceView;
class CTagView;

class CTabView : public CFormView {
 public:
  static constexpr UINT kTemplate = 508;
  static constexpr UINT kImages = 509;
  static constexpr UINT kTabControl = 1314;
  static constexpr UINT kDeviceViewId = 101;
  static constexpr UINT kAdvancedViewId = 102;
  static constexpr int kDeviceTab = 0;
  static constexpr int kAdvancedTab = 1;

  // The edition code goes to the device tree (it decides on the external device window).
  CTabView(CProject& project, nx::project::editing::CProjectEditor& editor, CTagView& tagView, int editionCode);
  ~CTabView() override;

  // Makes the form with its tab strip, the tabs and the device tree.
  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

  CDeviceView& GetDeviceView() const { return *m_deviceView; }
  nx::computed::views::CAdvancedView& GetAdvancedView() const { return *m_advancedView; }
  CTagView& GetTagView() const { return m_tagView; }
  CTabCtrl& GetTabCtrl() { return m_tabs; }
  bool IsDeviceTabActive() const { return m_tabs.GetCurSel() == kDeviceTab; }
  bool IsAdvancedTabActive() const { return m_tabs.GetCurSel() == kAdvancedTab; }
  // The object of the shown tree's selected item; null for none.
  CTableObj* GetSelectedObject() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Layout();
  // A selection change in the tree of the current tab: its selected item is the bold one and
  // the tag view lists its object.
  void OnTreeSelectionChanged(CTreeCtrl& tree, HTREEITEM& boldItem, CTableObj* object);
  void OnTabChanged();
  void ListContents(CTableObj* object);
  void SetTagViewMode(bool advanced);

  CTagView& m_tagView;
  std::unique_ptr<CDeviceView> m_deviceView;
  std::unique_ptr<nx::computed::views::CAdvancedView> m_advancedView;
  CTabCtrl m_tabs;
  CImageList m_images;
  // The bold (selected) item of each tree.
  HTREEITEM m_deviceBoldItem = nullptr;
  HTREEITEM m_advancedBoldItem = nullptr;
};

}  // namespace nx::ui::main_window
