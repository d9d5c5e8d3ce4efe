/*
 * Shows the address space of an OPC server as a tree in its own window and reports the chosen item
 * to another window. A branch is filled when first expanded: the view hands its path to a browse
 * thread, waits for the lists and makes nodes from them. The nodes live in a registry; tree items,
 * posted messages and drag data carry only their keys. The frame turns the selected key into a
 * result and posts it to the notify target. It owns the view and deletes both once its window is
 * gone.
 */
#include "plugins/tablogger/ui/opc_item_browser.h"

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "platform/com/apartment.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "platform/com/enumerators.h"
#include "platform/com/task_memory.h"
#include "platform/com/variant.h"
#include "platform/opc/opc_da.h"
#include "platform/opc/opc_types.h"
#include "platform/resources/string_table.h"
#include "platform/sync/kernel_api.h"
#include "platform/sync/kernel_object.h"
#include "platform/text/compare.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/display_metrics.h"
#include "platform/ui/drag_drop.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/menu.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/wait_cursor.h"
#include "platform/ui/window_functions.h"
#include "platform/ui/window_messages.h"
#include "platform/win/debug_output.h"
#include "plugins/tablogger/runtime/messages.h"
#include "plugins/tablogger/ui/clipboard_format.h"
#include "plugins/tablogger/ui/local_drag_data.h"

namespace nx::tablogger {
namespace {

constexpr UINT kTextBrowseFailed = 52265;
constexpr UINT kTextRefresh = 52266;

constexpr nx::resources::StringEntry kStrings[] = {
    {kTextBrowseFailed,
     u"Unable to browse server for items.  Please check DCOM security for your server.  (HRESULT = 0x%08X)."},
    {kTextRefresh, u"Refresh"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

constexpr DWORD kCompleteSliceMs = 500;
constexpr int kButtonWidth = 64;
constexpr int kRowHeight = 22;
constexpr DWORD kItemDataTypeProperty = 1;
constexpr DWORD kThickFrame = 0x00040000;  // a frame the user can size

void Trace(const char* mark, const char* name) { OutputDebugStringA((std::string(mark) + name + "\r\n").c_str()); }

// The frames open in this process, by their windows' titles (the user-interface thread's).
std::set<COpcItemBrowserExFrame*>& OpenFrames() {
  static std::set<COpcItemBrowserExFrame*> frames;
  return frames;
}

}  // namespace

// The browse thread and what it shares with the user-interface thread: the request (the
// branch path) and the answer (a status and three lists). The user-interface thread writes
// the request, sets the browse event and touches none of it until the complete event is
// set; the browse thread writes only between those two events.
struct COpcItemBrowserExView::Browser {
  Browser(const CString& hostName, const CLSID& serverClsid)
      : host(hostName),
        clsid(serverClsid),
        quit(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
        browse(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
        complete(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    // The events reset themselves, so setting one releases a single wait. The thread starts in the
    // body, when the fields declared after it are already constructed; without all three events it
    // does not start, Running stays false and the view browses nothing.
    if (quit != nullptr && browse != nullptr && complete != nullptr) thread = std::thread([this] { Run(); });
  }
  // A browse under way is finished first, since quit is only looked at between requests. The
  // handles are closed after the join because the thread waits on them until then.
  ~Browser() {
    if (thread.joinable()) {
      SetEvent(quit);
      thread.join();
    }
    for (HANDLE event : {quit, browse, complete}) {
      if (event != nullptr) CloseHandle(event);
    }
  }
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;

  bool Running() const { return thread.joinable(); }

  void Run() {
    Trace("[+] Entering ", "COpcItemBrowserExView::BrowseThreadProc");
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return;
    const bool remote = host.CompareNoCase(u"localhost") != 0 && !host.IsEmpty();
    const HANDLE waits[] = {quit, browse};
    // Index 0 is quit and wins when both events are set; a failed wait ends the loop as well.
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
      Serve(remote);
      SetEvent(complete);
    }
    // The interfaces have to go before CoUninitialize, on the thread that obtained them.
    properties.Reset();
    space.Reset();
    CoUninitialize();
    Trace("[-] Leaving ", "COpcItemBrowserExView::BrowseThreadProc");
  }

  void Drop() {
    properties.Reset();
    space.Reset();
  }

  // Answers one request, the branch path in request. Status starts at 1, neither success (0) nor a
  // failed HRESULT (negative); the view shows an error node only for negative values, which come
  // from creating the server object.
  void Serve(bool remote) {
    status = 1;
    branches.clear();
    items.clear();
    entries.clear();
    if (!space) {
      COSERVERINFO info{};
      info.pwszName = const_cast<LPWSTR>(static_cast<const WCHAR*>(host));
      MULTI_QI query{&IID_IOPCBrowseServerAddressSpace, nullptr, S_OK};
      const HRESULT made = CoCreateInstanceEx(clsid, nullptr, remote ? CLSCTX_REMOTE_SERVER : CLSCTX_LOCAL_SERVER,
                                              remote ? &info : nullptr, 1, &query);
      if (FAILED(made) || FAILED(query.hr)) {
        status = FAILED(made) ? made : query.hr;
        return;
      }
      if (query.pItf == nullptr) return;
      space =
          nx::com::ComPtr<IOPCBrowseServerAddressSpace>::Adopt(static_cast<IOPCBrowseServerAddressSpace*>(query.pItf));
      if (FAILED(space->QueryInterface(IID_IOPCItemProperties, properties.ReceiveVoid()))) properties.Reset();
    }
    // The server remembers the browse position between calls, so the last request may have left it
    // deep in the tree; climbing until a step up no longer succeeds brings it back to the root.
    while (space->ChangeBrowsePosition(OPC_BROWSE_UP, u"") == S_OK) {
    }
    const std::u16string path(static_cast<const WCHAR*>(request));
    // Goes down one branch per part. For Area\Pump (9 characters) the first pass takes Area, 0 to
    // 4, and goes on at 5; the second finds no separator, takes Pump up to 9 and sets start to 10,
    // which ends the loop. An empty path stays at the root.
    for (size_t start = 0; !path.empty() && start <= path.size();) {
      const size_t end = std::min(path.find(u'\\', start), path.size());
      const std::u16string part = path.substr(start, end - start);
      if (FAILED(space->ChangeBrowsePosition(OPC_BROWSE_DOWN, part.c_str()))) return Drop();
      start = end + 1;
    }
    if (!List(OPC_BRANCH, branches) || !List(OPC_LEAF, items)) return Drop();
    // Names without an item ID are left out; kept and entries grow together, so that items[i] and
    // entries[i] describe the same item for the view.
    std::vector<CString> kept;
    for (const CString& name : items) {
      LPWSTR itemId = nullptr;
      if (FAILED(space->GetItemID(const_cast<LPWSTR>(static_cast<const WCHAR*>(name)), &itemId)) || itemId == nullptr) {
        continue;
      }
      int dataType = 0;
      if (properties) {
        DWORD property = kItemDataTypeProperty;
        VARIANT* values = nullptr;
        HRESULT* errors = nullptr;
        // The server allocates both arrays and the caller frees them: VariantClear releases what
        // the value holds, CoTaskMemFree the array itself, and it accepts null. A type not
        // delivered as VT_I2 is recorded as 0.
        if (SUCCEEDED(properties->GetItemProperties(itemId, 1, &property, &values, &errors)) && values != nullptr &&
            errors != nullptr) {
          if (SUCCEEDED(errors[0])) dataType = values[0].vt == VT_I2 ? values[0].iVal : 0;
          VariantClear(&values[0]);
        }
        CoTaskMemFree(values);
        CoTaskMemFree(errors);
      }
      CString entry;
      // The text is the item ID, a line break and the type in decimal: Plant.Temp with type 5
      // becomes Plant.Temp, line break, 5. InsertNode hands it to the node as its ID text.
      entry.Format(u"%s\n%d", itemId, dataType);
      CoTaskMemFree(itemId);
      kept.push_back(name);
      entries.push_back(entry);
    }
    items = std::move(kept);
    if (space) status = 0;
  }

  // False only when the browse call fails; a null enumerator counts as an empty list. Each name is
  // task memory owned here, copied into the list and then freed.
  bool List(OPCBROWSETYPE type, std::vector<CString>& names) {
    IEnumString* found = nullptr;
    const HRESULT listed = space->BrowseOPCItemIDs(type, u"*", VT_EMPTY, 0, &found);
    if (FAILED(listed)) return false;
    if (found == nullptr) return true;
    const auto strings = nx::com::ComPtr<IEnumString>::Adopt(found);
    strings->Reset();
    LPOLESTR name = nullptr;
    ULONG fetched = 0;
    while (strings->Next(1, &name, &fetched) == S_OK && fetched == 1) {
      if (name != nullptr) names.emplace_back(name);
      CoTaskMemFree(name);
      name = nullptr;
    }
    return true;
  }

  const CString host;
  const CLSID clsid;
  HANDLE quit;
  HANDLE browse;
  HANDLE complete;
  std::thread thread;
  // Shared, handed over by the events.
  CString request;
  HRESULT status = 1;
  std::vector<CString> branches;
  std::vector<CString> items;
  std::vector<CString> entries;
  // The browse thread's own.
  nx::com::ComPtr<IOPCBrowseServerAddressSpace> space;
  nx::com::ComPtr<IOPCItemProperties> properties;
};

// COpcItemBrowserExView

COpcItemBrowserExView::COpcItemBrowserExView(const CString& hostName, const CString& progId, const CLSID& clsid,
                                             bool singleSelection)
    : m_progId(progId), m_single(singleSelection), m_browser(std::make_unique<Browser>(hostName, clsid)) {}

COpcItemBrowserExView::~COpcItemBrowserExView() {
  m_browser.reset();
  m_registry.Clear();
  Trace("[-] Leaving ", "COpcItemBrowserExView::~COpcItemBrowserExView");
}

BOOL COpcItemBrowserExView::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent,
                                   UINT id) {
  style |= WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
  if (!CTreeView::Create(className, text, style, rect, parent, id)) return FALSE;
  InsertNode(TVI_ROOT, m_progId, nullptr, CBrowseNode::kBranch, true);
  if (m_single) SetFocus();
  return TRUE;
}

CBrowseNode* COpcItemBrowserExView::NodeOf(HTREEITEM item) const {
  return item == nullptr ? nullptr : m_registry.Find(static_cast<BrowseNodeKey>(GetTreeCtrl().GetItemData(item)));
}

// The key is read before the node moves into the registry; when the insertion fails, the node is
// freed and nothing is registered. With hasChildren an empty placeholder child is added, so that
// the tree draws the expand button before the branch has been browsed.
HTREEITEM COpcItemBrowserExView::InsertNode(HTREEITEM parent, const WCHAR* name, const WCHAR* idText,
                                            CBrowseNode::Kind kind, bool hasChildren) {
  auto node = std::make_unique<CBrowseNode>(name, kind, idText);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = LPSTR_TEXTCALLBACKW;
  insert.item.iImage = I_IMAGECALLBACK;
  insert.item.iSelectedImage = I_IMAGECALLBACK;
  insert.item.lParam = static_cast<LPARAM>(node->Key());
  const HTREEITEM item = GetTreeCtrl().InsertItem(&insert);
  if (item == nullptr) return nullptr;
  m_registry.Add(std::move(node));
  if (hasChildren) GetTreeCtrl().InsertItem(u"", item);
  return item;
}

// Works from the leaves up and asks for the first child again each time, as the one before is
// deleted. A node leaves the registry along with its item, so its key no longer leads to it; the
// item passed in stays.
void COpcItemBrowserExView::DeleteChildren(HTREEITEM item) {
  CTreeCtrl& tree = GetTreeCtrl();
  for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetChildItem(item)) {
    DeleteChildren(child);
    m_registry.Remove(static_cast<BrowseNodeKey>(tree.GetItemData(child)));
    tree.DeleteItem(child);
  }
}

// Replaces the branch's children, placeholder included, with what the server lists now. It blocks
// until the browse thread has answered, hence the wait cursor.
void COpcItemBrowserExView::AddServerItems(HTREEITEM branch) {
  Trace("[+] Entering ", "COpcItemBrowserExView::AddServerItems");
  const CWaitCursor wait;
  DeleteChildren(branch);
  CBrowseNode* node = NodeOf(branch);
  if (node == nullptr || !m_browser->Running()) return;
  Browser& browser = *m_browser;
  browser.request = node->m_itemId;
  SetEvent(browser.browse);
  // kCompleteSliceMs only slices the wait: after a timeout it goes on, so that the shared lists
  // are not read before the complete event.
  while (WaitForSingleObject(browser.complete, kCompleteSliceMs) == WAIT_TIMEOUT) {
  }
  if (browser.status < 0) {
    CString text;
    text.Format(PlugInText(kTextBrowseFailed).c_str(), static_cast<unsigned>(browser.status));
    InsertNode(branch, text, nullptr, CBrowseNode::kError, false);
  } else {
    SetRedraw(FALSE);
    for (const CString& name : browser.branches) {
      // A child's path is its parent's plus its own name: Pump under Area becomes Area\Pump, while
      // under an empty request it is just Pump. Serve splits the path again when that child is
      // expanded.
      CString path = name;
      if (!browser.request.IsEmpty())
        path.Format(u"%s\\%s", static_cast<const WCHAR*>(browser.request), static_cast<const WCHAR*>(name));
      InsertNode(branch, name, path, CBrowseNode::kBranch, true);
    }
    for (size_t i = 0; i < browser.items.size() && i < browser.entries.size(); ++i) {
      InsertNode(branch, browser.items[i], browser.entries[i], CBrowseNode::kItem, false);
    }
    SetRedraw(TRUE);
    Invalidate();
  }
  Trace("[-] Leaving ", "COpcItemBrowserExView::AddServerItems");
}

// Fills a branch on its first expansion; m_populated keeps later ones from asking the server
// again. False refuses the expansion. The node pointer stays valid across AddServerItems, which
// deletes only the children.
bool COpcItemBrowserExView::OnExpanding(HTREEITEM item, UINT action) {
  CTreeCtrl& tree = GetTreeCtrl();
  CBrowseNode* node = NodeOf(item);
  if ((action & TVE_EXPAND) != 0 && node != nullptr && !node->m_populated) {
    AddServerItems(item);
    node->m_populated = true;
  }
  // Only a root left without any child takes this way. An error node is a child, so after a failed
  // browse the root counts as populated until Refresh.
  if (tree.GetParentItem(item) == nullptr && tree.GetChildItem(item) == nullptr) {
    // The root keeps its button, and the next attempt browses again.
    tree.InsertItem(u"", item);
    if (node != nullptr) node->m_populated = false;
    return false;
  }
  return true;
}

// Asks the server nothing itself: the branch goes back to its unbrowsed state, collapsed with one
// placeholder, and the next expansion browses it.
void COpcItemBrowserExView::Refresh(HTREEITEM branch) {
  CBrowseNode* node = NodeOf(branch);
  if (node == nullptr || node->m_kind != CBrowseNode::kBranch) return;
  DeleteChildren(branch);
  GetTreeCtrl().InsertItem(u"", branch);
  GetTreeCtrl().Expand(branch, TVE_COLLAPSE);
  node->m_populated = false;
}

// Posts the item's key, or 0 for a branch, an error or no node, on which the frame clears its
// selection. The message is handled later, when the node may be gone; a key can then be looked up
// without harm, where a pointer would dangle.
void COpcItemBrowserExView::Notify(WPARAM what, HTREEITEM item) {
  CBrowseNode* node = NodeOf(item);
  const bool isItem = node != nullptr && node->m_kind == CBrowseNode::kItem;
  if (what == kDoubleClicked && !isItem) return;
  if (CWnd* parent = GetParent())
    parent->PostMessage(kViewMessage, what, isItem ? static_cast<LPARAM>(node->Key()) : 0);
}

// The root cannot be dragged. The data holds only the key; ResolveDraggedKeys turns it back into
// the node, so the frame has to be open still.
void COpcItemBrowserExView::BeginDrag(HTREEITEM item) {
  const CBrowseNode* node = NodeOf(item);
  if (node == nullptr || GetTreeCtrl().GetParentItem(item) == nullptr) return;
  const BrowseNodeKey keys[] = {node->Key()};
  HGLOBAL block = MakeLocalDragData(keys);
  if (block == nullptr) return;
  COleDataSource source;
  source.CacheGlobalData(static_cast<CLIPFORMAT>(g_cfTabloggerLocalData), block);
  source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
}

BOOL COpcItemBrowserExView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return CTreeView::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  switch (header->code) {
    case TVN_GETDISPINFOW: {
      TVITEMW& item = reinterpret_cast<NMTVDISPINFOW*>(header)->item;
      const CBrowseNode* node = NodeOf(item.hItem);
      if ((item.mask & TVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
        // A placeholder has no node and shows an empty text. Longer names are cut to leave room
        // for the ending zero: with cchTextMax 260 at most 259 characters are copied.
        const CString text = node != nullptr ? node->m_name : CString();
        const int length = std::min(text.GetLength(), item.cchTextMax - 1);
        for (int i = 0; i < length; ++i) item.pszText[i] = text[i];
        item.pszText[length] = 0;
      }
      if ((item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) != 0) {
        item.iImage = item.iSelectedImage = node != nullptr ? node->m_kind : 0;
      }
      return TRUE;
    }
    // The result is the reverse of OnExpanding's answer: TRUE stops the tree from expanding.
    case TVN_ITEMEXPANDINGW: {
      const auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
      *result = OnExpanding(change->itemNew.hItem, change->action) ? FALSE : TRUE;
      return TRUE;
    }
    case TVN_SELCHANGEDW:
      Notify(kSelectionChanged, reinterpret_cast<NMTREEVIEWW*>(header)->itemNew.hItem);
      return TRUE;
    case NM_DBLCLK:
      Notify(kDoubleClicked, GetTreeCtrl().GetSelectedItem());
      return FALSE;
    case TVN_BEGINDRAGW:
      BeginDrag(reinterpret_cast<NMTREEVIEWW*>(header)->itemNew.hItem);
      return TRUE;
    case NM_RCLICK: {
      CTreeCtrl& tree = GetTreeCtrl();
      // During a right click the tree marks the item under the pointer as drop target. It is
      // selected here because the Refresh command works on the selected item when it reaches
      // WindowProc. Over empty space no menu appears.
      const HTREEITEM item = tree.GetDropHilightItem();
      if (item != nullptr) tree.SelectItem(item);
      const CBrowseNode* node = NodeOf(item);
      *result = 1;
      if (node == nullptr || node->m_kind != CBrowseNode::kBranch) return TRUE;
      CMenu popup;
      if (!popup.CreatePopupMenu()) return TRUE;
      popup.AppendMenu(MF_STRING, kRefreshCommand, PlugInText(kTextRefresh).c_str());
      CRect rect;
      tree.GetItemRect(item, &rect, TRUE);
      CPoint point = rect.CenterPoint();
      ClientToScreen(&point);
      popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
      return TRUE;
    }
    default:
      return CTreeView::OnChildNotify(message, wParam, lParam, result);
  }
}

LRESULT COpcItemBrowserExView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(static_cast<DWORD>(wParam)) == kRefreshCommand) {
    Refresh(GetTreeCtrl().GetSelectedItem());
    return 0;
  }
  return CTreeView::WindowProc(message, wParam, lParam);
}

// COpcItemBrowserExFrame

COpcItemBrowserExFrame::COpcItemBrowserExFrame(CWnd* parent, const CString& hostName, const CString& progId,
                                               const CLSID& clsid, bool singleSelection)
    : m_parent(parent), m_hostName(hostName), m_progId(progId), m_clsid(clsid), m_single(singleSelection) {}

// One window per title, that is per host and server: a second request brings the open one to the
// front and returns it with its first parent and selection mode. A new frame that fails is deleted
// by PostNcDestroy if it has a window, directly if not.
COpcItemBrowserExFrame* COpcItemBrowserExFrame::OpenOpcItemBrowser(CWnd* parent, const CString& hostName,
                                                                   const CString& progId, const CLSID& clsid,
                                                                   bool singleSelection) {
  CString title = progId;
  if (!hostName.IsEmpty())
    title.Format(u"[%s] %s", static_cast<const WCHAR*>(hostName), static_cast<const WCHAR*>(progId));
  for (COpcItemBrowserExFrame* open : OpenFrames()) {
    CString text;
    open->GetWindowText(text);
    if (text != title) continue;
    open->ShowWindow(SW_SHOW);
    open->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return open;
  }
  auto* frame = new COpcItemBrowserExFrame(parent, hostName, progId, clsid, singleSelection);
  if (!frame->Make(title)) {
    if (frame->m_hWnd != nullptr) {
      frame->DestroyWindow();
    } else {
      delete frame;
    }
    return nullptr;
  }
  return frame;
}

CString COpcItemBrowserExFrame::Section() const {
  CString section;
  if (m_hostName.IsEmpty()) {
    section.Format(u"%s\\%s", kSectionRoot, static_cast<const WCHAR*>(m_progId));
  } else {
    section.Format(u"%s\\%s\\%s", kSectionRoot, static_cast<const WCHAR*>(m_hostName),
                   static_cast<const WCHAR*>(m_progId));
  }
  return section;
}

// By default the window takes the parent's upper left quarter: a parent from (100, 100) to (900,
// 700) gives (100, 100) to (500, 400). Stored edges in the wrong order are swapped, and a place
// entirely off the screen moves to (50, 50) in its old size.
bool COpcItemBrowserExFrame::Make(const CString& title) {
  CRect parentRect(0, 0, 400, 400);
  if (m_parent != nullptr && m_parent->m_hWnd != nullptr) m_parent->GetWindowRect(&parentRect);
  const std::u16string section(static_cast<const WCHAR*>(Section()));
  CRect place(nx::ui::GetAppProfileInt(section, u"Left", parentRect.left),
              nx::ui::GetAppProfileInt(section, u"Top", parentRect.top),
              nx::ui::GetAppProfileInt(section, u"Right", parentRect.left + parentRect.Width() / 2),
              nx::ui::GetAppProfileInt(section, u"Bottom", parentRect.top + parentRect.Height() / 2));
  if (place.left > place.right) std::swap(place.left, place.right);
  if (place.top > place.bottom) std::swap(place.top, place.bottom);
  const CRect desktop(CPoint(0, 0), nx::ui::CurrentDisplayMetrics()->ScreenSize());
  CRect common;
  if (!common.IntersectRect(place, desktop)) place.OffsetRect(50 - place.left, 50 - place.top);
  if (!Create(title, WS_POPUP | WS_CAPTION | WS_SYSMENU | kThickFrame, place, m_parent)) return false;
  OpenFrames().insert(this);
  m_view = new COpcItemBrowserExView(m_hostName, m_progId, m_clsid, m_single);
  if (!m_view->Create(nullptr, nullptr, 0, CRect(0, 0, 10, 10), this, kViewId)) {
    delete m_view;
    m_view = nullptr;
    return false;
  }
  m_status.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, kStatus);
  m_ok.Create(u"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED, CRect(0, 0, 10, 10), this, kOk);
  m_cancel.Create(u"Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 10, 10), this, kCancel);
  LayOut();
  ShowWindow(SW_SHOWNORMAL);
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return true;
}

// Keeps the order of the keys and leaves out those no open frame knows, so the result can be
// shorter than the input. The pointers belong to the views' registries and end with a refresh of
// their branch or the closing of the frame.
std::vector<CBrowseNode*> COpcItemBrowserExFrame::ResolveDraggedKeys(std::span<const BrowseNodeKey> keys) {
  std::vector<CBrowseNode*> nodes;
  for (const BrowseNodeKey key : keys) {
    for (const COpcItemBrowserExFrame* frame : OpenFrames()) {
      if (frame->m_view == nullptr) continue;
      if (CBrowseNode* node = frame->m_view->Registry().Find(key)) {
        nodes.push_back(node);
        break;
      }
    }
  }
  return nodes;
}

void COpcItemBrowserExFrame::SetNotifyTarget(CWnd* window, UINT message) {
  m_notify = window != nullptr ? window->m_hWnd : nullptr;
  m_notifyMessage = message;
}

void COpcItemBrowserExFrame::LayOut() {
  if (m_view == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // At 400 by 300 the bottom row starts at 278; the status takes 400 - 128 = 272, OK stands at 272
  // and Cancel at 336. The limit 0 keeps a tiny window from giving negative sizes.
  const int row = std::max(0, static_cast<int>(client.bottom) - kRowHeight);
  m_view->MoveWindow(0, 0, client.Width(), row);
  const int statusWidth = std::max(0, client.Width() - 2 * kButtonWidth);
  m_status.MoveWindow(0, row, statusWidth, kRowHeight);
  m_ok.MoveWindow(statusWidth, row, kButtonWidth, kRowHeight);
  m_cancel.MoveWindow(statusWidth + kButtonWidth, row, kButtonWidth, kRowHeight);
}

// Key 0, or a key no longer registered, clears the result and disables OK. A double-click posts
// the result at once but leaves the frame open, so further items can be chosen.
void COpcItemBrowserExFrame::OnSelection(BrowseNodeKey key, bool doubleClick) {
  m_selection.clear();
  CBrowseNode* node = m_view != nullptr ? m_view->Registry().Find(key) : nullptr;
  if (node == nullptr) {
    m_ok.EnableWindow(FALSE);
    m_triple = Triple();
    return;
  }
  m_ok.EnableWindow(TRUE);
  m_triple = Triple{node->m_accessPath, node->m_itemId, static_cast<uint16_t>(node->m_dataType)};
  m_selection.push_back(node);
  if (doubleClick) PostResult(true);
}

// The message carries pointers to the frame's own members, not copies: the receiver has to use
// them while the frame exists, and the next selection overwrites them. Two zeros mean that nothing
// was chosen.
void COpcItemBrowserExFrame::PostResult(bool chosen) {
  if (m_notify == nullptr || !::IsWindow(m_notify)) return;
  ::PostMessageW(m_notify, m_notifyMessage, chosen ? reinterpret_cast<WPARAM>(&m_selection) : 0,
                 chosen ? reinterpret_cast<LPARAM>(&m_triple) : 0);
}

// m_answered lets only the first of OK, Cancel and the close box answer. WM_CLOSE is posted after
// the result, so a target on the same thread gets the result before the frame and its members go.
void COpcItemBrowserExFrame::OnOk() {
  if (!m_ok.IsWindowEnabled() || m_answered) return;
  m_answered = true;
  PostResult(true);
  PostMessage(WM_CLOSE);
}

void COpcItemBrowserExFrame::OnCancel() {
  if (m_answered) return;
  m_answered = true;
  PostResult(false);
  PostMessage(WM_CLOSE);
}

void COpcItemBrowserExFrame::StorePlacement() {
  CRect place;
  GetWindowRect(&place);
  const std::u16string section(static_cast<const WCHAR*>(Section()));
  nx::ui::WriteAppProfileInt(section, u"Left", place.left);
  nx::ui::WriteAppProfileInt(section, u"Top", place.top);
  nx::ui::WriteAppProfileInt(section, u"Right", place.right);
  nx::ui::WriteAppProfileInt(section, u"Bottom", place.bottom);
}

// The last call made for the window: nothing may touch the frame after it. Deleting the view also
// joins the browse thread.
void COpcItemBrowserExFrame::PostNcDestroy() {
  delete m_view;
  m_view = nullptr;
  delete this;
}

// The placement is read while the window still has its rectangle, and the frame leaves the open
// list so that it is neither reused nor searched for keys.
void COpcItemBrowserExFrame::OnDestroy() {
  StorePlacement();
  OpenFrames().erase(this);
  if (m_parent != nullptr && m_parent->m_hWnd != nullptr) {
    m_parent->EnableWindow(TRUE);
    m_parent->PostMessage(kClosedMessage, 0, 0);
  }
  CFrameWnd::OnDestroy();
}

LRESULT COpcItemBrowserExFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case COpcItemBrowserExView::kViewMessage:
      OnSelection(static_cast<BrowseNodeKey>(lParam), wParam == COpcItemBrowserExView::kDoubleClicked);
      return 0;
    case WM_COMMAND:
      if (LOWORD(static_cast<DWORD>(wParam)) == kOk) {
        OnOk();
        return 0;
      }
      if (LOWORD(static_cast<DWORD>(wParam)) == kCancel) {
        OnCancel();
        return 0;
      }
      break;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        OnCancel();
        return 0;
      }
      break;
    case WM_CLOSE:
      // The close box is Cancel: the receiver hears of it before the window goes.
      if (!m_answered) {
        m_answered = true;
        PostResult(false);
      }
      break;
    case WM_SIZE:
      LayOut();
      break;
    default:
      break;
  }
  return CFrameWnd::WindowProc(message, wParam, lParam);
}

}  // namespace nx::tablogger
