// The upper left pane of the configuration window: one root item per log group of the
// applet's table, in table order, each carrying its group. Texts and images are asked for
// when drawn, so an item always shows its group's name (with "*" while modified) and state.
// Selecting an item shows the group's pages (refused, and undone, when the page on display
// rejects its input); the view carries out Add, Copy, Remove and Enable Log Group.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/ui/frame/ctrl_views.h"
#include "platform/ui/image_list.h"

namespace nx::tablogger {

class CLogGroupObj;
class CMainWnd;
class CTabloggerApplet;
struct CConfigLogGroup;

class CLogGroupView final : public CTreeView {
 public:
  static constexpr UINT kImages = 1033;
  // wParam: select the new item; lParam: the record to add (owned, deleted here) or null
  // for a new group.
  static constexpr UINT kAddLogGroupMessage = 1025;
  static constexpr int kEnabledImage = 1;
  static constexpr int kDisabledImage = 2;

  CLogGroupView(CTabloggerApplet& applet, CMainWnd& window);

  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

  CLogGroupObj* GetSelectedLogGroup() const;
  // Selects the group's item (none for null or a group without an item).
  void SelectLogGroup(CLogGroupObj* group);
  HTREEITEM FindItem(const CLogGroupObj* group) const;
  // The item's text and image as drawn.
  CString ItemText(HTREEITEM item);
  int ItemImage(HTREEITEM item);

  // Draws the tree again when what its items show (a group's modified mark, its picture) has
  // changed since the last call; an unchanged tree is not drawn again.
  void RefreshShownGroups();

  // From now on the view shows no texts or images and follows no selection change.
  void BeginClosing() { m_closing = true; }

  void OnAdd();
  void OnCopy();
  void OnRemove();
  void OnEnable();

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

 private:
  // A root item at the end for the group, its text and image asked for when drawn.
  HTREEITEM InsertGroupItem(CLogGroupObj* group);
  void AddLogGroup(bool select, CConfigLogGroup* record);
  void OnSelectionChanged(HTREEITEM previous, HTREEITEM current);
  void OnClick();
  // The context menu for the item under a client point, or for the empty space.
  void ShowContextMenu(POINT point);
  static CLogGroupObj* GroupOf(const CTreeCtrl& tree, HTREEITEM item);

  CTabloggerApplet& m_applet;
  CMainWnd& m_window;
  CImageList m_images;
  std::map<const CLogGroupObj*, short> m_imageCache;
  bool m_closing = false;
  bool m_changingSelection = false;
  // What the items showed at the last refresh, each as its text and image.
  std::vector<std::pair<CString, int>> m_shownGroups;
};

}  // namespace nx::tablogger
