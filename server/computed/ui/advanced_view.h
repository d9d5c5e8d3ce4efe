// CAdvancedView: the tree of the project's advanced tag groups in the configuration window:
// the root group and every group nested in it (the tags are the tag view's). It offers the
// group commands (new group, cut, copy, paste, delete), the context menu's entries, and the
// drop of advanced tags and groups onto groups; every change goes through the project, one
// undo record each, and the tree follows the project's object messages.
//
// Each item carries its group as item data and the group's parameter word holds the item.
//
// User-interface thread only.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/ui/drag_drop.h"
#include "platform/ui/frame/ctrl_views.h"
#include "platform/ui/tree_ctrl.h"

class CAdvancedTagGroup;
class CMenu;
class CTableObj;

namespace nx::drag {
class CObjectTreeDropTarget;
}

namespace nx::computed::views {

class AdvancedTagHost;

// The commands of the view and the main window's commands it asks for.
inline constexpr UINT kCommandNewAdvancedGroup = 40031;
inline constexpr UINT kCommandDelete = 40006;
inline constexpr UINT kCommandProperties = 40007;
inline constexpr UINT kCommandCut = 57635;
inline constexpr UINT kCommandCopy = 57634;
inline constexpr UINT kCommandPaste = 57637;
// The new-tag commands: average, complex, derived, maximum, minimum, cumulative.
inline constexpr UINT kCommandNewAverage = 40083;
inline constexpr UINT kCommandNewComplex = 40077;
inline constexpr UINT kCommandNewDerived = 40078;
inline constexpr UINT kCommandNewMaximum = 40082;
inline constexpr UINT kCommandNewMinimum = 40081;
inline constexpr UINT kCommandNewCumulative = 40080;
// Asks the main window to move the focus to its next pane (lParam: this view).
inline constexpr UINT kNextPaneMessage = 0x0400 + 305;

// The effect of dropping `dragged` on `target` (null: no item) with the drag's key state:
// none onto the object itself, onto its own owner or into its own subtree, none for anything
// but advanced tags and groups, none with Ctrl and Shift, copy with Ctrl, else move.
DROPEFFECT AdvancedDropEffect(CTableObj* target, CTableObj* dragged, DWORD keyState);

// Drops the objects onto the group through the project, in one undo record. Moved tags that
// clients use are skipped; a moved group in use ends the drop. True when the project changed.
bool DropOnGroup(AdvancedTagHost& host, CAdvancedTagGroup& target, std::span<CTableObj* const> dragged,
                 DROPEFFECT effect);

// Adds what a clipboard block holds under the group through the project, in one paste
// record: a group ("NexhostAdvancedTagGroup") or tags ("NexhostAdvancedTag", up to the first
// kind that is no kind). A damaged block, or an add the project refuses, leaves the project
// as it was. True when something was added.
bool PasteGroupBlock(AdvancedTagHost& host, CAdvancedTagGroup& target, std::span<const BYTE> block);
bool PasteTagsBlock(AdvancedTagHost& host, CAdvancedTagGroup& target, std::span<const BYTE> block);

class CAdvancedView : public CTreeView {
 public:
  // `frame` receives the properties command, the next-pane message and context menus.
  CAdvancedView(CAdvancedTagGroup& root, AdvancedTagHost& host);
  ~CAdvancedView() override;

  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
  void SetFrame(CWnd* frame) { m_frame = frame; }
  // Called with the newly selected group (null for none) whenever the selection changes.
  void SetSelectionListener(std::function<void(CTableObj*)> listener) { m_selectionListener = std::move(listener); }

  // Rebuilds the tree from the root group.
  void Refresh();
  // Deletes every item below the root items.
  void CollapseToRoots();
  void SelectObject(CTableObj* object);
  // Inserts the object (with its sub-groups) under the parent item, sorted; the object keeps
  // the item.
  HTREEITEM InsertObject(HTREEITEM parent, CTableObj* object);
  // The group of the selected item, or null.
  CAdvancedTagGroup* GetSelectedGroup() const;

  // Fills the popup with the entries for the selected item when the point is on it, their
  // texts copied from the main menu.
  void OnContextMenu(CMenu& popup, CMenu* mainMenu, CPoint screenPoint);

  void NewGroup();
  void DeleteSelected();
  void Copy();
  void Cut();
  void Paste();

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HTREEITEM InsertSubtree(CTableObj* object, bool select);
  HTREEITEM ItemOf(CTableObj* object) const;
  CWnd* Frame() const;
  bool OnChar(WPARAM key);

  CAdvancedTagGroup& m_root;
  AdvancedTagHost& m_host;
  CWnd* m_frame = nullptr;
  std::function<void(CTableObj*)> m_selectionListener;
  // The drop of configuration objects: AdvancedDropEffect, then DropOnGroup.
  std::unique_ptr<nx::drag::CObjectTreeDropTarget> m_dropTarget;
};

}  // namespace nx::computed::views
