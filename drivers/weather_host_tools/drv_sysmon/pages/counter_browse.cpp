/*
 * Lets the user pick performance counters from a tree that is filled from PDH as its branches
 * open. A node below the root is an object, then an instance if the object has any, then a
 * counter; the path of a pick is put together from these levels. Picks go into a sorted selection
 * without duplicates, and the list control holds only a row count and asks for each text when it
 * draws. For that reason the row count has to follow every change of the selection. The PDH calls
 * run on the calling thread, so the dialog waits for them.
 */
#include "drivers/weather_host_tools/drv_sysmon/pages/counter_browse.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "drivers/vallib_3/services.h"
#include "drivers/weather_host_tools/drv_sysmon/pages/page_ids.h"
#include "drivers/weather_host_tools/drv_sysmon/strings.h"
#include "platform/pdh/machine_connection.h"
#include "platform/pdh/pdh.h"
#include "platform/text/compare.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/menu.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/wait_cursor.h"

namespace nx::sysmon::pages {
namespace {

constexpr const WCHAR* kRootName = u"localhost";
constexpr int kListColumnWidth = 700;
constexpr int kShownExplainLength = 500;
// Room for a list to grow between the call that sizes it and the one that fills it; a list
// that outgrew it is asked for again.
constexpr DWORD kListRoom = 1024;
constexpr int kListAttempts = 4;

using Kind = nx::kit::pages::CBrowseTreeCtrl::ItemKind;

// A sizing call without buffers normally answers PDH_MORE_DATA, so that status must not count as a
// failure here.
bool ContinuesEnumeration(PDH_STATUS status) {
  return status == PDH_CSTATUS_VALID_DATA || status == PDH_MORE_DATA || status == PDH_INSUFFICIENT_BUFFER;
}

// PDH returns names that each end in a null, with one more null after the last: "A\0B\0\0" gives A
// and B. Empty names are skipped, which also absorbs the closing null. The reported length is
// capped by the buffer's size, so the loop stays inside it.
std::vector<std::u16string> SplitList(const std::vector<WCHAR>& buffer, DWORD length) {
  std::vector<std::u16string> names;
  std::u16string name;
  const std::size_t end = std::min<std::size_t>(length, buffer.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (buffer[i] != u'\0') {
      name += buffer[i];
    } else if (!name.empty()) {
      names.push_back(std::move(name));
      // A moved-from string has no promised content, so it is emptied before the next name is
      // gathered.
      name.clear();
    }
  }
  return names;
}

CString Text(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

std::optional<std::vector<std::u16string>> EnumPerfObjects(const CString& machinePath) {
  DWORD length = 0;
  // TRUE makes PDH refresh its cached list of objects. The filling call below passes FALSE, so
  // that it reads the list that was just measured.
  PDH_STATUS status = PdhEnumObjectsW(nullptr, machinePath, nullptr, &length, PERF_DETAIL_WIZARD, TRUE);
  if (!ContinuesEnumeration(status)) return std::nullopt;
  std::vector<WCHAR> buffer;
  for (int attempt = 0; attempt < kListAttempts; ++attempt) {
    buffer.assign(length + kListRoom, u'\0');
    length = static_cast<DWORD>(buffer.size());
    status = PdhEnumObjectsW(nullptr, machinePath, buffer.data(), &length, PERF_DETAIL_WIZARD, FALSE);
    if (status != PDH_MORE_DATA) break;
  }
  // A list that still does not fit after the last attempt is reported as a failure, not returned
  // in part. An empty vector therefore means that there are no objects, and nullopt that the
  // question failed.
  if (status != PDH_CSTATUS_VALID_DATA) return std::nullopt;
  return SplitList(buffer, length);
}

// Asks for the counters and the instances of one object together. The two lists have separate
// buffers and lengths, but share one status, so when either is too small both are sized and
// fetched again.
std::optional<ObjectItems> EnumPerfObjectItems(const CString& machinePath, const std::u16string& object) {
  DWORD counterLength = 0;
  DWORD instanceLength = 0;
  PDH_STATUS status = PdhEnumObjectItemsW(nullptr, machinePath, object.c_str(), nullptr, &counterLength, nullptr,
                                          &instanceLength, PERF_DETAIL_WIZARD, 0);
  if (!ContinuesEnumeration(status)) return std::nullopt;
  std::vector<WCHAR> counters;
  std::vector<WCHAR> instances;
  for (int attempt = 0; attempt < kListAttempts; ++attempt) {
    counters.assign(counterLength + kListRoom, u'\0');
    instances.assign(instanceLength + kListRoom, u'\0');
    counterLength = static_cast<DWORD>(counters.size());
    instanceLength = static_cast<DWORD>(instances.size());
    status = PdhEnumObjectItemsW(nullptr, machinePath, object.c_str(), counters.data(), &counterLength,
                                 instances.data(), &instanceLength, PERF_DETAIL_WIZARD, 0);
    if (status != PDH_MORE_DATA) break;
  }
  if (status != PDH_CSTATUS_VALID_DATA) return std::nullopt;
  ObjectItems items;
  // Length 2: an empty list of an object that can have instances.
  if (instanceLength == 2) {
    // The counters are left out too, so a caller that ignores noneNow sees an object with nothing
    // in it.
    items.noneNow = true;
    return items;
  }
  items.counters = SplitList(counters, counterLength);
  if (instanceLength > 2) items.instances = NumberDuplicates(SplitList(instances, instanceLength));
  return items;
}

// Gives instances of the same name distinct names in the form PDH uses for them: three "svchost"
// become "svchost", "svchost#1" and "svchost#2". The order of the input decides the numbers, so
// the list must come here as PDH returned it.
std::vector<std::u16string> NumberDuplicates(const std::vector<std::u16string>& instances) {
  std::vector<std::u16string> numbered;
  std::map<std::u16string, int> seen;
  for (const std::u16string& name : instances) {
    // A name not seen before starts at 0 in the map, so its first use keeps the plain name.
    const int earlier = seen[name]++;
    CString text(name.c_str());
    if (earlier != 0) text.Format(u"%s#%d", name.c_str(), earlier);
    numbered.emplace_back(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength()));
  }
  return numbered;
}

// Opens a query of its own for one counter, samples it twice and reads the explain text from the
// counter's information. The path must include the machine. A failure at any step gives an empty
// text, and the caller is held for at least 250 ms once the counter has been added.
CString GetCounterExplainText(const CString& counterPath) {
  PDH_HQUERY query = nullptr;
  if (PdhOpenQueryW(nullptr, 0, &query) != PDH_CSTATUS_VALID_DATA) return CString();
  CString text;
  PDH_HCOUNTER counter = nullptr;
  if (PdhAddCounterW(query, counterPath, 0, &counter) == PDH_CSTATUS_VALID_DATA) {
    PdhCollectQueryData(query);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    PdhCollectQueryData(query);
    DWORD size = 0;
    const PDH_STATUS status = PdhGetCounterInfoW(counter, TRUE, &size, nullptr);
    if (status == PDH_MORE_DATA || status == PDH_INSUFFICIENT_BUFFER) {
      // The structure and the strings it points to share this buffer, so the text has to be copied
      // out before the buffer goes.
      std::vector<BYTE> buffer(size);
      auto* info = reinterpret_cast<PDH_COUNTER_INFO_W*>(buffer.data());
      if (PdhGetCounterInfoW(counter, TRUE, &size, info) == PDH_CSTATUS_VALID_DATA && info->szExplainText != nullptr) {
        text = info->szExplainText;
      }
    }
  }
  // Closing the query also closes its counter, so the counter needs no removal of its own.
  PdhCloseQuery(query);
  return text;
}

CString ShownExplainText(const CString& text) {
  if (text.GetLength() <= kShownExplainLength) return text;
  // A text of 501 characters is shown as its first 500 and three dots; one of exactly 500 is shown
  // whole.
  return text.Left(kShownExplainLength) + u"...";
}

bool ConnectMachine(const CString& machinePath, const WCHAR* userName, const WCHAR* password) {
  CString remote = machinePath;
  NETRESOURCEW resource{};
  resource.dwType = RESOURCETYPE_ANY;
  // The structure wants a writable pointer, hence GetBuffer. The local name stays null, so no
  // drive letter is assigned.
  resource.lpRemoteName = remote.GetBuffer(remote.GetLength());
  const DWORD result = WNetAddConnection2W(&resource, password, userName, 0);
  remote.ReleaseBuffer();
  return result == 0;
}

void DisconnectMachine(const CString& machinePath) {
  // TRUE drops the connection even when files are open on it, and the flag also takes it out of
  // the user's remembered connections. The result is not passed on.
  WNetCancelConnection2W(machinePath, CONNECT_UPDATE_PROFILE, TRUE);
}

// ---- the tree ----

HTREEITEM CCounterTreeCtrl::Insert(HTREEITEM parent, std::u16string name, bool leaf, bool placeholder) {
  // The tree item carries the node's address as its data. Nodes are allocated one by one, so that
  // address stays valid when m_nodes grows. If the control refuses the item, the node is freed on
  // return and nothing is recorded.
  auto node = std::make_unique<Node>(Node{.name = std::move(name), .placeholder = placeholder, .needsFilling = !leaf});
  HTREEITEM item = InsertItemWithData(parent, node.get(), leaf ? Kind::kLeaf : Kind::kBranch);
  if (item == nullptr) return nullptr;
  m_nodes.push_back(std::move(node));
  // A branch gets an empty child so that it can be expanded before its contents are known. The
  // child is marked as a placeholder, which stops the recursion after one step.
  if (!leaf && !placeholder) Insert(item, std::u16string(), false, true);
  return item;
}

HTREEITEM CCounterTreeCtrl::AddRoot() { return Insert(TVI_ROOT, kRootName, false, false); }

void CCounterTreeCtrl::Clear() {
  // Items go first, because their data points into the nodes freed on the next line.
  DeleteAllItems();
  m_nodes.clear();
}

std::u16string CCounterTreeCtrl::TextOf(HTREEITEM item) const {
  const Node* node = NodeOf(item);
  return node != nullptr ? node->name : std::u16string();
}

// Counts the parents: the root is 0, an object 1, an instance 2 and a counter below it 3. A
// counter of an object without instances is at 2 as well, so depth alone does not tell the two
// apart.
int CCounterTreeCtrl::Depth(HTREEITEM item) const {
  int depth = 0;
  for (HTREEITEM parent = GetParentItem(item); parent != nullptr; parent = GetParentItem(parent)) ++depth;
  return depth;
}

void CCounterTreeCtrl::RemovePlaceholders(HTREEITEM item) {
  for (HTREEITEM child = GetChildItem(item); child != nullptr;) {
    // The sibling is read before the deletion, since a deleted item can no longer be asked for it.
    const HTREEITEM next = GetNextSiblingItem(child);
    const Node* node = NodeOf(child);
    if (node != nullptr && node->placeholder) DeleteItem(child);
    child = next;
  }
}

// Fills a branch the first time it is needed and returns at once for one already filled, so it may
// be called repeatedly. When the enumeration fails, needsFilling stays set and the next call asks
// PDH again.
void CCounterTreeCtrl::Populate(HTREEITEM item) {
  Node* node = NodeOf(item);
  if (node == nullptr || !node->needsFilling || node->placeholder) return;
  CWaitCursor wait;
  RemovePlaceholders(item);
  bool filled = false;
  const int depth = Depth(item);
  if (depth == 0) {
    if (const auto objects = EnumPerfObjects(m_machinePath)) {
      for (const std::u16string& object : *objects) Insert(item, object, false, false);
      filled = true;
    }
  } else if (depth == 1) {
    filled = FillObject(item);
  } else {
    filled = true;
  }
  if (filled) node->needsFilling = false;
}

// Without instances the counters hang directly below the object; otherwise each instance gets the
// full set, so 10 instances of 15 counters make 150 leaves. An object that has no instances at
// present gets no children and still counts as filled.
bool CCounterTreeCtrl::FillObject(HTREEITEM item) {
  const auto items = EnumPerfObjectItems(m_machinePath, TextOf(item));
  if (!items) return false;
  if (items->instances.empty()) {
    for (const std::u16string& counter : items->counters) Insert(item, counter, true, false);
    return true;
  }
  for (const std::u16string& instance : items->instances) {
    // Inserted here and not through Insert, which would add a placeholder: the counters follow at
    // once, and nothing would remove it later.
    auto node = std::make_unique<Node>(Node{.name = instance, .placeholder = false, .needsFilling = false});
    HTREEITEM instanceItem = InsertItemWithData(item, node.get(), Kind::kBranch);
    if (instanceItem == nullptr) continue;
    m_nodes.push_back(std::move(node));
    for (const std::u16string& counter : items->counters) Insert(instanceItem, counter, true, false);
  }
  return true;
}

CString CCounterTreeCtrl::GetItemPath(HTREEITEM leaf) const {
  const HTREEITEM parent = GetParentItem(leaf);
  std::u16string path = u"\\" + TextOf(leaf);
  // A parent at depth 2 is an instance: "Processor", "_Total" and "% Processor Time" give
  // "Processor(_Total)\% Processor Time". Otherwise the parent is the object, as in
  // "Memory\Available Bytes". The machine is left out in both cases.
  if (parent != nullptr && Depth(parent) == 2) {
    path = TextOf(GetParentItem(parent)) + u"(" + TextOf(parent) + u")" + path;
  } else {
    path = TextOf(parent) + path;
  }
  return CString(path.c_str());
}

// ---- the dialog ----

CCounterBrowseDlg::CCounterBrowseDlg(CString machinePath, CString machineName, CWnd* parent)
    : CDialog(kBrowseDialog, parent),
      m_machinePath(std::move(machinePath)),
      m_machineName(std::move(machineName)),
      m_tree(m_machinePath) {
  HandleCommand(kAddButton, [this] { OnAdd(); });
  HandleCommand(kMenuAddSelected, [this] { OnAdd(); });
  HandleCommand(kRemoveButton, [this] { OnRemove(); });
  HandleCommand(kMenuRemoveSelected, [this] { OnRemove(); });
  HandleCommand(kRemoveAllButton, [this] { OnRemoveAll(); });
  HandleCommand(kMenuRemoveAll, [this] { OnRemoveAll(); });
  HandleCommand(kRefreshButton, [this] { OnRefresh(); });
  HandleCommand(kMenuRefresh, [this] { OnRefresh(); });
  HandleCommand(kMenuWhatsThis, [this] { OnWhatsThis(); });
  HandleCommand(kHelpButton, [] { FwShowHelp(1, kBrowseHelp); });
}

BOOL CCounterBrowseDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The controls exist once the base class has run, and both must be attached before the root and
  // the column are added.
  m_tree.SubclassDlgItem(static_cast<int>(kTree), this);
  m_list.SubclassDlgItem(static_cast<int>(kList), this);
  const HTREEITEM root = m_tree.AddRoot();
  m_tree.SelectItem(root);
  m_list.InsertColumn(0, Text(strings::kItemIdColumn), LVCFMT_LEFT, kListColumnWidth);
  // Nothing can be added or removed yet: the selected root has depth 0 and the selection is empty.
  for (const UINT id : {kAddButton, kRemoveButton, kRemoveAllButton})
    GetDlgItem(static_cast<int>(id))->EnableWindow(FALSE);
  ShowCount();
  return TRUE;
}

BOOL CCounterBrowseDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->idFrom == kTree) {
    switch (header->code) {
      case TVN_GETDISPINFOW: {
        auto* info = reinterpret_cast<NMTVDISPINFOW*>(lParam);
        if ((info->item.mask & TVIF_TEXT) != 0 && info->item.pszText != nullptr && info->item.cchTextMax > 0) {
          std::u16string text = m_tree.TextOf(info->item.hItem);
          // One unit of the control's buffer is kept for the closing null, so a longer name is
          // cut.
          text.resize(std::min<std::size_t>(text.size(), static_cast<std::size_t>(info->item.cchTextMax - 1)));
          std::copy(text.begin(), text.end(), info->item.pszText);
          info->item.pszText[text.size()] = u'\0';
        }
        return TRUE;
      }
      case TVN_ITEMEXPANDINGW: {
        const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
        // Runs before the branch opens, so its children are there when it does. The FALSE result
        // then lets the expansion go on.
        if ((change->action & TVE_EXPAND) != 0) m_tree.Populate(change->itemNew.hItem);
        *result = FALSE;
        return TRUE;
      }
      case TVN_SELCHANGEDW: {
        const HTREEITEM selected = m_tree.GetSelectedItem();
        GetDlgItem(static_cast<int>(kAddButton))->EnableWindow(selected != nullptr && m_tree.Depth(selected) > 0);
        return TRUE;
      }
      case NM_DBLCLK: {
        const HTREEITEM selected = m_tree.GetSelectedItem();
        if (selected != nullptr && m_tree.IsLeafItem(selected)) OnAdd();
        return TRUE;
      }
      case NM_RCLICK:
        ShowTreeMenu();
        *result = TRUE;
        return TRUE;
      default:
        break;
    }
  }
  if (header->idFrom == kList) {
    if (header->code == LVN_GETDISPINFOW) {
      auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
      // A negative row becomes a very large index, so the single test against Count covers both
      // ends. The test also covers a row that the selection has dropped before the control was
      // told its new count.
      const auto index = static_cast<std::size_t>(info->item.iItem);
      if ((info->item.mask & LVIF_TEXT) != 0 && index < m_selection.Count() && info->item.pszText != nullptr &&
          info->item.cchTextMax > 0) {
        const CString& path = m_selection.Items()[index].path;
        const int units = std::min(path.GetLength(), info->item.cchTextMax - 1);
        std::copy_n(static_cast<const WCHAR*>(path), units, info->item.pszText);
        info->item.pszText[units] = u'\0';
      }
      return TRUE;
    }
    if (header->code == NM_RCLICK) {
      ShowListMenu();
      *result = TRUE;
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

void CCounterBrowseDlg::AddLeaf(HTREEITEM leaf) {
  ImportItem item;
  item.counterName = m_tree.TextOf(leaf).c_str();
  item.path = m_tree.GetItemPath(leaf);
  // A path picked before is refused and leaves the row count alone. A new one may land in the
  // middle, and the rows after it then show their texts at new positions. The type and access stay
  // at the defaults of ImportItem.
  if (m_selection.Add(item)) m_list.SetItemCount(static_cast<int>(m_selection.Count()));
}

// Goes down through instances to their counters. It sees only what is already in the tree, so an
// object has to be populated first.
void CCounterBrowseDlg::AddLeavesBelow(HTREEITEM item) {
  for (HTREEITEM child = m_tree.GetChildItem(item); child != nullptr; child = m_tree.GetNextSiblingItem(child)) {
    if (m_tree.IsLeafItem(child)) {
      AddLeaf(child);
    } else {
      AddLeavesBelow(child);
    }
  }
}

// Adds according to what is selected: all counters of an object, all counters of an instance, or
// else the chosen leaves. Drawing of the list is off meanwhile, so a large object causes one
// repaint at the end.
void CCounterBrowseDlg::OnAdd() {
  CWaitCursor wait;
  m_list.SetRedraw(FALSE);
  for (const UINT id : {kRefreshButton, kAddButton, kTree}) GetDlgItem(static_cast<int>(id))->EnableWindow(FALSE);
  const HTREEITEM selected = m_tree.GetSelectedItem();
  if (m_tree.IsObject(selected)) {
    // An object that was never opened holds only its placeholder, so it is filled before its
    // leaves are collected.
    m_tree.Populate(selected);
    m_tree.Expand(selected, TVE_EXPAND);
    AddLeavesBelow(selected);
  } else if (m_tree.IsInstance(selected) && m_tree.GetChildItem(selected) != nullptr) {
    AddLeavesBelow(selected);
  } else {
    for (HTREEITEM leaf = m_tree.GetFirstSelectedLeaf(); leaf != nullptr; leaf = m_tree.GetNextSelectedLeaf(leaf)) {
      AddLeaf(leaf);
    }
    // The selected leaf may have come up in the loop too; the selection refuses the second copy.
    if (selected != nullptr && m_tree.IsLeafItem(selected)) AddLeaf(selected);
  }
  EnableRemoval();
  for (const UINT id : {kRefreshButton, kAddButton, kTree}) GetDlgItem(static_cast<int>(id))->EnableWindow(TRUE);
  ShowCount();
  m_list.SetRedraw(TRUE);
  // Turning drawing back on does not repaint what changed while it was off, so a repaint is
  // requested.
  m_list.Invalidate();
}

// The chosen rows are collected before anything is removed, and the search yields them in rising
// order, which the index correction below depends on.
void CCounterBrowseDlg::OnRemove() {
  std::vector<int> chosen;
  for (int index = m_list.GetNextItem(-1, LVNI_SELECTED); index >= 0;
       index = m_list.GetNextItem(index, LVNI_SELECTED)) {
    chosen.push_back(index);
  }
  // Each removal moves the items after it up by one.
  int removed = 0;
  for (const int index : chosen) {
    m_list.SetItemState(index - removed, 0, LVIS_SELECTED);
    // With rows 2 and 5 chosen, row 2 goes first; the old row 5 is then at 4, which is 5 - 1.
    m_selection.RemoveAt(static_cast<std::size_t>(index - removed));
    ++removed;
  }
  m_list.SetItemCount(static_cast<int>(m_selection.Count()));
  EnableRemoval();
  ShowCount();
}

void CCounterBrowseDlg::OnRemoveAll() {
  m_selection.Clear();
  m_list.SetItemCount(0);
  EnableRemoval();
  ShowCount();
}

// Rebuilds the tree from a new root, whose expansion leads through OnNotify to Populate and so to
// a fresh list of objects. The picks are kept.
void CCounterBrowseDlg::OnRefresh() {
  CWnd* button = GetDlgItem(static_cast<int>(kRefreshButton));
  button->EnableWindow(FALSE);
  m_tree.Clear();
  const HTREEITEM root = m_tree.AddRoot();
  m_tree.Expand(root, TVE_EXPAND);
  m_tree.SelectItem(root);
  button->EnableWindow(TRUE);
}

void CCounterBrowseDlg::OnWhatsThis() {
  const int index = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (index < 0 || static_cast<std::size_t>(index) >= m_selection.Count()) return;
  // The picks hold no machine, so it is put in front for the query: "\\pc1" and "Memory\Available
  // Bytes" give "\\pc1\Memory\Available Bytes".
  const CString path = m_machinePath + u"\\" + m_selection.Items()[static_cast<std::size_t>(index)].path;
  FwMessageBox(strings::kExplainText, static_cast<const WCHAR*>(ShownExplainText(GetCounterExplainText(path))));
}

void CCounterBrowseDlg::ShowCount() {
  CString count;
  count.Format(u"%d", static_cast<int>(m_selection.Count()));
  SetDlgItemText(static_cast<int>(kItemCount), count);
}

void CCounterBrowseDlg::EnableRemoval() {
  // Depends on whether there are picks, not on whether rows are selected; Remove with no row
  // selected changes nothing.
  const BOOL any = m_selection.Empty() ? FALSE : TRUE;
  GetDlgItem(static_cast<int>(kRemoveButton))->EnableWindow(any);
  GetDlgItem(static_cast<int>(kRemoveAllButton))->EnableWindow(any);
}

void CCounterBrowseDlg::ShowListMenu() {
  const UINT selected = m_list.GetSelectedCount();
  if (selected == 0) return;
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kMenuRemoveSelected, Text(strings::kRemoveSelectedText));
  menu.AppendMenu(MF_STRING, kMenuRemoveAll, Text(strings::kRemoveAllText));
  // The explanation is for one counter, so the entry is greyed when several rows are selected.
  menu.AppendMenu(MF_STRING | (selected == 1 ? 0u : MF_GRAYED), kMenuWhatsThis, Text(strings::kWhatsThisText));
  ShowMenu(menu, kList);
}

void CCounterBrowseDlg::ShowTreeMenu() {
  const HTREEITEM selected = m_tree.GetSelectedItem();
  CMenu menu;
  menu.CreatePopupMenu();
  // The menu follows the selected item, not the one under the mouse. The root offers only a
  // refresh; anything else, even no selection, offers adding.
  if (selected != nullptr && m_tree.Depth(selected) == 0) {
    menu.AppendMenu(MF_STRING, kMenuRefresh, Text(strings::kRefreshText));
  } else {
    menu.AppendMenu(MF_STRING, kMenuAddSelected, Text(strings::kAddSelectedText));
  }
  ShowMenu(menu, kTree);
}

// Over the control that was clicked.
void CCounterBrowseDlg::ShowMenu(CMenu& menu, UINT control) {
  // The menu opens at the middle of the control, in the screen coordinates TrackPopupMenu expects:
  // edges at 100 and 300 give 200. The dialog owns the menu, so the choice reaches the handlers
  // set in the constructor.
  RECT rect{};
  GetDlgItem(static_cast<int>(control))->GetWindowRect(&rect);
  menu.TrackPopupMenu(TPM_RIGHTBUTTON, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, this);
}

}  // namespace nx::sysmon::pages
