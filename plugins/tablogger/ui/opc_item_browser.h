// The OPC item browser: a tool window with a tree of the server's address space (branches
// and items), fetched on demand through the server's OPC DA browse interface, and OK and
// Cancel below it. The pages that edit item lists open it and receive the chosen items as a
// posted message. The tree talks to the server from a browse thread of its own, one request
// at a time, while the user-interface thread waits for each answer; the COM interfaces live
// and die on that thread.
//
// Result message (posted to the notify window): OK and a double click on an item give
// wParam = the selection (const std::vector<CBrowseNode*>*), lParam = the focused item's
// access path, item ID and data type (const COpcItemBrowserExFrame::Triple*); Cancel, Escape
// and the close box give 0, 0. Both point into the browser: the receiver copies what it needs
// while it handles the message, which comes before the browser's close.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/com/guid.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame/ctrl_views.h"
#include "platform/ui/frame/frame_wnd.h"
#include "plugins/tablogger/ui/browse_node.h"

namespace nx::tablogger {

class COpcItemBrowserExView final : public CTreeView {
 public:
  // Posted to the parent frame: wParam kSelectionChanged or kDoubleClicked, lParam the
  // selected item's node key (0 for a branch or none).
  static constexpr UINT kViewMessage = 1025;
  static constexpr WPARAM kSelectionChanged = static_cast<WPARAM>(-2);
  static constexpr WPARAM kDoubleClicked = static_cast<WPARAM>(-3);
  static constexpr UINT kRefreshCommand = 1028;

  // Starts the browse thread; it runs until the view is destroyed.
  COpcItemBrowserExView(const CString& hostName, const CString& progId, const CLSID& clsid, bool singleSelection);
  ~COpcItemBrowserExView() override;

  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

  CBrowseNode* NodeOf(HTREEITEM item) const;
  const CBrowseNodeRegistry& Registry() const { return m_registry; }
  // Deletes the branch's children and puts a placeholder under it, collapsed and not yet
  // fetched, so that the next expansion browses again.
  void Refresh(HTREEITEM branch);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Browser;

  // Fetches the children of a branch from the server and adds their nodes.
  void AddServerItems(HTREEITEM branch);
  HTREEITEM InsertNode(HTREEITEM parent, const WCHAR* name, const WCHAR* idText, CBrowseNode::Kind kind,
                       bool hasChildren);
  void DeleteChildren(HTREEITEM item);
  // False refuses the expansion.
  bool OnExpanding(HTREEITEM item, UINT action);
  void Notify(WPARAM what, HTREEITEM item);
  // Drags an item (never the root) out of the tree as the plug-in's local drag data.
  void BeginDrag(HTREEITEM item);

  CString m_progId;
  bool m_single;
  CBrowseNodeRegistry m_registry;
  std::unique_ptr<Browser> m_browser;
};

class COpcItemBrowserExFrame final : public CFrameWnd {
 public:
  static constexpr UINT kOk = 1026;
  static constexpr UINT kCancel = 1027;
  static constexpr UINT kViewId = 0xE900;  // AFX_IDW_PANE_FIRST
  static constexpr UINT kStatus = 0xE801;
  // Posted to the parent window when the browser's window is destroyed.
  static constexpr UINT kClosedMessage = 1029;
  static constexpr const char16_t* kSectionRoot = u"OPC Item BrowserEx";

  struct Triple {
    CString accessPath;
    CString itemId;
    uint16_t dataType = 0;
  };

  // A browser for the server on the host, or the one of the same title open already, shown
  // in front; null when the window cannot be made.
  static COpcItemBrowserExFrame* OpenOpcItemBrowser(CWnd* parent, const CString& hostName, const CString& progId,
                                                    const CLSID& clsid, bool singleSelection);

  void SetNotifyTarget(CWnd* window, UINT message);
  // The nodes of dragged keys in the browsers open in this process, in the keys' order; keys
  // no open browser holds are left out.
  static std::vector<CBrowseNode*> ResolveDraggedKeys(std::span<const BrowseNodeKey> keys);
  COpcItemBrowserExView* GetView() const { return m_view; }
  const std::vector<CBrowseNode*>& Selection() const { return m_selection; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;
  // The frame goes with its window.
  void PostNcDestroy() override;

 private:
  COpcItemBrowserExFrame(CWnd* parent, const CString& hostName, const CString& progId, const CLSID& clsid,
                         bool singleSelection);
  bool Make(const CString& title);
  void LayOut();
  void OnSelection(BrowseNodeKey key, bool doubleClick);
  void PostResult(bool chosen);
  void OnOk();
  void OnCancel();
  void StorePlacement();
  CString Section() const;

  CWnd* m_parent;
  HWND m_notify = nullptr;
  UINT m_notifyMessage = 0;
  CString m_hostName;
  CString m_progId;
  CLSID m_clsid;
  bool m_single;
  COpcItemBrowserExView* m_view = nullptr;  // destroyed with its window
  CButton m_ok;
  CButton m_cancel;
  CStatic m_status;
  std::vector<CBrowseNode*> m_selection;
  Triple m_triple;
  bool m_answered = false;  // the result (or the cancel) has been posted
};

}  // namespace nx::tablogger
