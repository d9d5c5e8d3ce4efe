/*
 * Two modal dialogs connect to the channel's OPC server, show its address space in a tree and give
 * back either one item ID or a list of items to import. Branches are listed when they open and
 * forgotten when they close; tree items point at nodes owned by m_nodes. The server's one browse
 * position is shared by all calls, so it must stand on the right branch before a listing or ID
 * lookup. Listing and adding run through Browsing, where the first failure ends browsing for good.
 * On OK the import list is validated through a group added at the start.
 */
#include "drivers/clients/opclink/pages/item_browsers.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/values/datatype.h"
#include "drivers/clients/opclink/group.h"
#include "drivers/clients/opclink/import_names.h"
#include "drivers/clients/opclink/server_identity.h"
#include "drivers/clients/opclink/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/com/com_ptr.h"
#include "platform/com/enumerators.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_da.h"
#include "platform/text/compare.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/help.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/wait_cursor.h"

namespace nx::opclink::pages {
namespace {

constexpr WCHAR kAnyName[] = u"*";

std::u16string Text(const CString& text) {
  return {static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())};
}

// The strings of a server's enumerator, one at a time until it gives no more; every string is
// freed here.
std::vector<std::u16string> Drain(IEnumString* names) {
  std::vector<std::u16string> found;
  names->Reset();
  LPOLESTR next = nullptr;
  ULONG fetched = 0;
  while (names->Next(1, &next, &fetched) == S_OK && fetched == 1) {
    if (next != nullptr) found.emplace_back(next);
    CoTaskMemFree(next);
    // Cleared so that a Next that fails without writing leaves no freed pointer behind.
    next = nullptr;
  }
  return found;
}

// What a browse at the server's position asks for: the kind of name, and for leaves the three
// filters.
struct BrowseRequest {
  // The defaults filter nothing: "*" matches any name, and VT_EMPTY and 0 ask for any type and any
  // access. Branch requests rely on them.
  OPCBROWSETYPE type;
  const WCHAR* filter = kAnyName;
  VARTYPE dataType = VT_EMPTY;
  DWORD access = 0;
};

// The names the server lists at its browse position; nothing when the call fails or gives no
// enumerator.
std::optional<std::vector<std::u16string>> BrowseNames(IOPCBrowseServerAddressSpace* browse,
                                                       const BrowseRequest& request) {
  com::ComPtr<IEnumString> names;
  // FAILED lets S_FALSE pass, so an empty listing that comes with an enumerator is an empty
  // vector, not a failure.
  if (FAILED(
          browse->BrowseOPCItemIDs(request.type, request.filter, request.dataType, request.access, names.Receive())) ||
      !names) {
    return std::nullopt;
  }
  return Drain(names.Get());
}

// Climbs until the server refuses a step, which is taken as having reached the root.
void BrowseToTop(IOPCBrowseServerAddressSpace* browse) {
  while (SUCCEEDED(browse->ChangeBrowsePosition(OPC_BROWSE_UP, u""))) {
  }
}

// The position moved to the top, then down through `names` (the levels below the root, the
// top one last); false at the first step that fails.
bool BrowseDown(IOPCBrowseServerAddressSpace* browse, const std::vector<std::u16string>& names) {
  // Starting at the top makes the result independent of where an earlier call, even a failed one,
  // left the position. For names {"Line", "Area"} it goes down to Area, then to Line.
  BrowseToTop(browse);
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (FAILED(browse->ChangeBrowsePosition(OPC_BROWSE_DOWN, name->c_str()))) return false;
  }
  return true;
}

// The ID the server gives the leaf `name` at its browse position; nothing when it gives none.
std::optional<std::u16string> ItemIdOf(IOPCBrowseServerAddressSpace* browse, const std::u16string& name,
                                       HRESULT* result = nullptr) {
  // GetItemID takes a writable string, hence the copy.
  std::u16string copy = name;
  LPWSTR id = nullptr;
  const HRESULT answer = browse->GetItemID(copy.data(), &id);
  // The raw result lets a caller tell a server that is gone from a leaf that merely has no ID.
  if (result != nullptr) *result = answer;
  std::optional<std::u16string> found;
  if (SUCCEEDED(answer) && id != nullptr) found.emplace(id);
  CoTaskMemFree(id);
  return found;
}

// The tree's images, cut from the driver's bitmap with magenta left out.
void MakeItemImages(CImageList& images) { images.Create(kItemImages, 16, 0, RGB(255, 0, 255)); }

void SetImage(CTreeCtrl& tree, HTREEITEM item, int image) {
  TVITEMW change{};
  change.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  change.hItem = item;
  change.iImage = image;
  change.iSelectedImage = image;
  tree.SetItem(&change);
}

// The entries of the type filter, in the order the list shows them.
constexpr const WCHAR* kTypeFilterNames[] = {
    u"Native",     u"Boolean",    u"Boolean Array", u"Byte",        u"Byte Array",   u"Char",        u"Char Array",
    u"Word",       u"Word Array", u"Short",         u"Short Array", u"DWord",        u"DWord Array", u"Long",
    u"Long Array", u"Float",      u"Float Array",   u"Double",      u"Double Array", u"String"};
// The entries of the access filter; an entry's index is the rights the server is asked for.
constexpr UINT kAccessFilterNames[] = {strings::kContextAny, strings::kAccessReadable, strings::kAccessWriteable,
                                       strings::kAccessEither};

// The RPC failure of a server that went away while it was asked for an item ID.
constexpr HRESULT kServerUnavailable = static_cast<HRESULT>(0x800706BAu);

// The import list and OK are not here: after a browse error, what was gathered can still be
// accepted.
constexpr UINT kBrowseControls[] = {kItemTree,       kLeafFilterEdit,    kTypeFilterList, kAccessFilterList,
                                    kAddItemsButton, kRemoveItemsButton, kAddBranchButton};

CString TextOf(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The copy comes from the COM task allocator because ValidateImportList frees it with
// CoTaskMemFree. Three characters take 8 bytes, the closing zero included; null when memory runs
// out.
LPWSTR TaskText(const CString& text) {
  const std::size_t length = static_cast<std::size_t>(text.GetLength());
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((length + 1) * sizeof(WCHAR)));
  if (copy == nullptr) return nullptr;
  std::copy_n(static_cast<const WCHAR*>(text), length, copy);
  copy[length] = 0;
  return copy;
}

}  // namespace

// ---- what both browsers share ----

COpcItemBrowserDlg::COpcItemBrowserDlg(UINT templateId, const ChannelSettings& channel, CWnd* parent)
    : CDialog(templateId, parent),
      m_channel(channel),
      m_serverNode(FormatServerNode(Text(channel.remoteMachineName), Text(channel.progId))),
      m_connection(nullptr, Text(channel.progId)) {
  HandleNotify(TVN_ITEMEXPANDINGW, kItemTree, [this](NMHDR* header, LRESULT*) { OnExpanding(header); });
  HandleNotify(TVN_ITEMEXPANDEDW, kItemTree, [this](NMHDR* header, LRESULT*) { OnExpanded(header); });
}

COpcItemBrowserDlg::~COpcItemBrowserDlg() { ReleaseConnection(); }

// The tree must be subclassed before this, as it gets its images here. On false the connection may
// be half made, and the caller has to release it.
bool COpcItemBrowserDlg::ConnectBrowser() {
  MakeItemImages(m_images);
  BrowseTree().SetImageList(&m_images, TVSIL_NORMAL);
  const CWaitCursor wait;
  m_connection.UseSettings(m_channel);
  if (!m_connection.Connect()) {
    FwMessageBox(strings::kBrowseConnectFailed, m_serverNode.c_str());
    return false;
  }
  m_browse = m_connection.BrowseInterface();
  if (m_browse == nullptr) {
    FwMessageBox(strings::kBrowseNoInterface, m_serverNode.c_str());
    return false;
  }
  return true;
}

// May be called more than once: the pointer is cleared before the interfaces go, and IsConnected
// guards the release.
void COpcItemBrowserDlg::ReleaseConnection() {
  m_browse = nullptr;
  if (m_connection.IsConnected()) m_connection.ReleaseInterfaces();
}

// Runs one browse step for a message handler: false, an exception or a browse interface lost on
// the way all end in OnBrowseError. Once m_browse is null, it does nothing.
template <typename Operation>
void COpcItemBrowserDlg::Browsing(Operation operation) {
  if (m_browse == nullptr) return;
  bool done = false;
  try {
    done = operation();
  } catch (...) {
    done = false;
  }
  if (!done || m_browse == nullptr) OnBrowseError();
}

void COpcItemBrowserDlg::OpenSpace() {
  const CWaitCursor wait;
  Browsing([this] {
    OPCNAMESPACETYPE organisation = OPC_NS_HIERARCHIAL;
    // A failing call counts as a hierarchical space.
    if (FAILED(m_browse->QueryOrganization(&organisation))) organisation = OPC_NS_HIERARCHIAL;
    m_organisation = organisation;
    // A space of another kind stays empty.
    return organisation != OPC_NS_HIERARCHIAL && organisation != OPC_NS_FLAT ? true : FillRoot();
  });
}

// The root goes in closed, with a placeholder, so no names are asked for until it opens.
bool COpcItemBrowserDlg::FillRoot() {
  if (IsHierarchical()) BrowseToTop(m_browse);
  HTREEITEM root = Insert(TVI_ROOT, Text(m_channel.progId), false);
  if (root != nullptr) BrowseTree().SelectItem(root);
  return true;
}

// PathOf gives the root first and BrowseDown wants the deepest first. For Line below Area,
// {ProgID, Area, Line} loses its first entry and goes over as {Line, Area}; for the root nothing
// is left and the position just goes to the top.
bool COpcItemBrowserDlg::BrowseTo(HTREEITEM item) {
  if (m_browse == nullptr) return false;
  std::vector<std::u16string> path = PathOf(item);
  // The root's text (the ProgID) is never sent.
  if (!path.empty()) path.erase(path.begin());
  return BrowseDown(m_browse, std::vector<std::u16string>(path.rbegin(), path.rend()));
}

std::vector<std::u16string> COpcItemBrowserDlg::PathOf(HTREEITEM item) {
  std::vector<std::u16string> path;
  for (HTREEITEM at = item; at != nullptr; at = BrowseTree().GetParentItem(at)) {
    const Node* node = NodeOf(at);
    // An item without a node still takes a place, so that the levels keep their count.
    path.insert(path.begin(), node != nullptr ? node->name : std::u16string());
  }
  return path;
}

HTREEITEM COpcItemBrowserDlg::Insert(HTREEITEM parent, std::u16string name, bool leaf) {
  auto node = std::make_unique<Node>();
  node->name = std::move(name);
  node->leaf = leaf;
  // The tree gets the node's address before m_nodes owns the node. That address stays the same
  // when the map grows; if the insert fails, the node dies here with no item pointing at it.
  HTREEITEM item = InsertNodeItem(parent, *node);
  if (item == nullptr) return nullptr;
  SetImage(BrowseTree(), item, leaf ? kLeafImage : kClosedBranchImage);
  // std::move only casts, so node.get() still gives the key before ownership passes.
  m_nodes[node.get()] = std::move(node);
  if (!leaf) AddPlaceholder(item);
  return item;
}

// An empty child gives the branch its expand button and tells OnExpanding that the branch has not
// been listed.
void COpcItemBrowserDlg::AddPlaceholder(HTREEITEM branch) {
  auto placeholder = std::make_unique<Node>();
  placeholder->placeholder = true;
  if (InsertNodeItem(branch, *placeholder) == nullptr) return;
  m_nodes[placeholder.get()] = std::move(placeholder);
}

// Deepest first, because deleting an item takes its whole subtree along and the nodes below would
// stay in m_nodes. The first child is asked for anew each time, as the last handle is gone.
void COpcItemBrowserDlg::DeleteChildren(HTREEITEM item) {
  CTreeCtrl& tree = BrowseTree();
  for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetChildItem(item)) {
    DeleteChildren(child);
    // Read before the item goes and erased after it, so the item does not point at a freed node
    // while it is being deleted.
    const Node* node = NodeOf(child);
    tree.DeleteItem(child);
    m_nodes.erase(node);
  }
}

void COpcItemBrowserDlg::DeleteAllNodes() {
  BrowseTree().DeleteAllItems();
  m_nodes.clear();
}

void COpcItemBrowserDlg::OnExpanding(NMHDR* header) {
  const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
  if ((change->action & TVE_EXPAND) == 0) return;
  HTREEITEM item = change->itemNew.hItem;
  const Node* first = NodeOf(BrowseTree().GetChildItem(item));
  // Only a placeholder as first child means unlisted; a branch already listed opens as it is.
  if (first == nullptr || !first->placeholder) return;
  const CWaitCursor wait;
  Browsing([&] { return ListChildren(item); });
  SetImage(BrowseTree(), item, kOpenBranchImage);
}

// Branches and leaves are two requests, and the filters apply to leaves alone. If the branches
// fail, leaves are not asked for; if only the leaves fail, the branches are still shown while
// false goes back to Browsing. A flat space gives just one list, with OPC_FLAT.
bool COpcItemBrowserDlg::ListChildren(HTREEITEM item) {
  if (!BrowseTo(item)) return false;
  std::vector<std::pair<std::u16string, bool>> found;
  bool ok = true;
  if (IsHierarchical()) {
    const auto branches = BrowseNames(m_browse, {OPC_BRANCH});
    ok = branches.has_value();
    for (const std::u16string& name : branches.value_or(std::vector<std::u16string>{})) found.emplace_back(name, false);
  }
  if (ok) {
    const LeafFilters filters = Filters();
    const auto leaves = BrowseNames(
        m_browse, {IsHierarchical() ? OPC_LEAF : OPC_FLAT, filters.name.c_str(), filters.dataType, filters.access});
    ok = leaves.has_value();
    for (const std::u16string& name : leaves.value_or(std::vector<std::u16string>{})) found.emplace_back(name, true);
  }
  // In the order of their names, letter case aside: the tree cannot sort the items whose text
  // it asks for.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return text::CompareNoCase(a.first, b.first) < 0; });
  CTreeCtrl& tree = BrowseTree();
  tree.SetRedraw(FALSE);
  // Takes the placeholder away too; a branch that turns out empty is left without children.
  DeleteChildren(item);
  for (auto& [name, leaf] : found) Insert(item, std::move(name), leaf);
  tree.SetRedraw(TRUE);
  return ok;
}

void COpcItemBrowserDlg::OnExpanded(NMHDR* header) {
  const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
  if ((change->action & TVE_COLLAPSE) == 0) return;
  HTREEITEM item = change->itemNew.hItem;
  const Node* node = NodeOf(item);
  if (node == nullptr || node->leaf) return;
  // Collapsed, the branch is listed anew when it opens again.
  DeleteChildren(item);
  AddPlaceholder(item);
  SetImage(BrowseTree(), item, kClosedBranchImage);
}

void COpcItemBrowserDlg::OnBrowseError() {
  if (m_browseFailed) return;
  // Both are set before the message box, which pumps messages: a handler running meanwhile finds
  // m_browse null, and no second box opens.
  m_browseFailed = true;
  m_browse = nullptr;
  FwMessageBox(strings::kBrowseError, m_serverNode.c_str());
  DisableBrowsing();
}

// ---- "Select Watchdog Item" ----

COpcWatchdogItemDlg::COpcWatchdogItemDlg(const ChannelSettings& channel, CWnd* parent)
    : COpcItemBrowserDlg(kWatchdogBrowserTemplate, channel, parent) {
  HandleNotify(NM_DBLCLK, kItemTree, [this](NMHDR*, LRESULT*) {
    // A double click on a branch just opens or closes it; only a leaf ends the dialog.
    const Node* node = NodeOf(m_tree.GetSelectedItem());
    if (node != nullptr && node->leaf) OnOK();
  });
  HandleCommand(kWatchdogBrowserHelpButton, [] { FwShowHelp(HELP_CONTEXT, kWatchdogBrowserHelp); });
}

COpcWatchdogItemDlg::~COpcWatchdogItemDlg() {
  // The tree tells its deletions while it goes: before the nodes it points at.
  if (m_tree.GetSafeHwnd() != nullptr) m_tree.DestroyWindow();
}

BOOL COpcWatchdogItemDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_tree.SubclassDlgItem(static_cast<int>(kItemTree), this);
  if (!ConnectBrowser()) {
    ReleaseConnection();
    EndDialog(IDCANCEL);
    return TRUE;
  }
  OpenSpace();
  return TRUE;
}

HTREEITEM COpcWatchdogItemDlg::InsertNodeItem(HTREEITEM parent, Node& node) {
  HTREEITEM item = m_tree.InsertItem(node.name.c_str(), parent, TVI_LAST);
  if (item != nullptr) m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(&node));
  return item;
}

COpcItemBrowserDlg::Node* COpcWatchdogItemDlg::NodeOf(HTREEITEM item) const {
  return item != nullptr ? reinterpret_cast<Node*>(m_tree.GetItemData(item)) : nullptr;
}

void COpcWatchdogItemDlg::DisableBrowsing() { m_tree.EnableWindow(FALSE); }

// Does not go through Browsing: a failure here shows no message and the dialog still closes, with
// an empty ID. In a flat space the name is the ID; otherwise the position must be on the leaf's
// parent before the ID is asked for.
void COpcWatchdogItemDlg::ResolveItemId() {
  m_itemId.Empty();
  HTREEITEM item = m_tree.GetSelectedItem();
  const Node* node = NodeOf(item);
  if (node == nullptr || !node->leaf) return;
  if (!IsHierarchical()) {
    m_itemId = node->name.c_str();
    return;
  }
  const CWaitCursor wait;
  try {
    if (!BrowseTo(m_tree.GetParentItem(item))) return;
    if (const auto id = ItemIdOf(m_browse, node->name)) m_itemId = id->c_str();
  } catch (...) {
    // The item ID stays empty: the page keeps its own.
    m_itemId.Empty();
  }
}

void COpcWatchdogItemDlg::OnOK() {
  ResolveItemId();
  CDialog::OnOK();
}

// ---- "Select Items to Import" ----

COpcImportItemsDlg::COpcImportItemsDlg(const ChannelSettings& channel, const DeviceSettings& device, CWnd* parent)
    : COpcItemBrowserDlg(kImportBrowserTemplate, channel, parent), m_device(device) {
  HandleNotify(TVN_GETDISPINFOW, kItemTree, [this](NMHDR* header, LRESULT*) { OnDisplayInfo(header); });
  HandleNotify(TVN_SELCHANGEDW, kItemTree, [this](NMHDR* header, LRESULT*) { OnCurrentItemChanged(header); });
  HandleNotify(LVN_GETDISPINFOW, kImportList, [this](NMHDR* header, LRESULT*) { OnListDisplayInfo(header); });
  HandleNotify(NM_CLICK, kImportList, [this](NMHDR*, LRESULT*) {
    GetDlgItem(static_cast<int>(kRemoveItemsButton))->EnableWindow(m_list.GetSelectedCount() > 0 ? TRUE : FALSE);
  });
  HandleNotification(EN_CHANGE, kLeafFilterEdit, [this] { OnFilterChanged(); });
  HandleNotification(CBN_SELCHANGE, kTypeFilterList, [this] { OnFilterChanged(); });
  HandleNotification(CBN_SELCHANGE, kAccessFilterList, [this] { OnFilterChanged(); });
  HandleCommand(kAddItemsButton, [this] { Browsing([this] { return AddSelectedItems(); }); });
  HandleCommand(kAddBranchButton, [this] { Browsing([this] { return AddBranch(); }); });
  HandleCommand(kRemoveItemsButton, [this] { RemoveSelectedItems(); });
  HandleCommand(kImportBrowserHelpButton, [] { FwShowHelp(HELP_CONTEXT, kImportBrowserHelp); });
}

COpcImportItemsDlg::~COpcImportItemsDlg() {
  // The tree tells its deletions while it goes: before the nodes it points at.
  if (m_tree.GetSafeHwnd() != nullptr) m_tree.DestroyWindow();
  // Finds nothing left to do when OnDestroy has already disconnected.
  Disconnect();
}

BOOL COpcImportItemsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_tree.SubclassDlgItem(static_cast<int>(kItemTree), this);
  m_list.SubclassDlgItem(static_cast<int>(kImportList), this);
  m_typeList.SubclassDlgItem(static_cast<int>(kTypeFilterList), this);
  m_accessList.SubclassDlgItem(static_cast<int>(kAccessFilterList), this);
  MakeItemImages(m_listImages);
  m_list.SetImageList(&m_listImages, LVSIL_SMALL);
  CRect area;
  m_list.GetClientRect(&area);
  m_list.InsertColumn(0, u"", LVCFMT_LEFT, area.Width());
  // Filling the filters tells their changes: the tree is not there yet to start afresh.
  SetDlgItemText(static_cast<int>(kLeafFilterEdit), m_filters.name.c_str());
  for (const WCHAR* name : kTypeFilterNames) m_typeList.AddString(name);
  // SelectString takes the first entry beginning with the text, so "Byte" has to stand before
  // "Byte Array" in the table.
  m_typeList.SelectString(-1, VarTypeToFilterName(m_filters.dataType).c_str());
  for (const UINT name : kAccessFilterNames) m_accessList.AddString(TextOf(name));
  m_accessList.SetCurSel(0);
  for (const UINT id : {kAddItemsButton, kRemoveItemsButton, kAddBranchButton}) {
    GetDlgItem(static_cast<int>(id))->EnableWindow(FALSE);
  }
  if (!ConnectServer()) {
    Disconnect();
    EndDialog(IDCANCEL);
    return TRUE;
  }
  OpenSpace();
  return TRUE;
}

// The group exists for ValidateItems, which is a method of the group's item management. A false
// return may leave the group on the server, and the caller undoes it with Disconnect.
bool COpcImportItemsDlg::ConnectServer() {
  if (!ConnectBrowser()) return false;
  const CWaitCursor wait;
  m_group = OpcGroup::Make(nullptr, m_connection, m_device, m_serverNode);
  if (FAILED(m_group->AddToServer(m_connection.Server()))) {
    FwMessageBox(strings::kBrowseNoGroup, m_serverNode.c_str());
    return false;
  }
  m_groupAdded = true;
  m_itemMgt = m_group->ItemManagement();
  if (m_itemMgt == nullptr) {
    FwMessageBox(strings::kBrowseNoItemManagement, m_serverNode.c_str());
    return false;
  }
  return true;
}

// The order matters: the item management pointer goes before the group, and the group leaves the
// server while the connection is still up. Each step checks or clears its state, so a second call
// does nothing.
void COpcImportItemsDlg::Disconnect() {
  m_itemMgt = nullptr;
  if (m_connection.IsConnected() && m_group != nullptr && m_groupAdded)
    m_group->RemoveFromServer(m_connection.Server());
  m_groupAdded = false;
  m_group.reset();
  ReleaseConnection();
}

void COpcImportItemsDlg::OnDestroy() {
  Disconnect();
  CDialog::OnDestroy();
}

HTREEITEM COpcImportItemsDlg::InsertNodeItem(HTREEITEM parent, Node& node) {
  using Kind = kit::pages::CBrowseTreeCtrl::ItemKind;
  // A placeholder is no leaf: it never counts as selected.
  return m_tree.InsertItemWithData(parent, &node, node.leaf ? Kind::kLeaf : Kind::kBranch);
}

COpcItemBrowserDlg::Node* COpcImportItemsDlg::NodeOf(HTREEITEM item) const {
  return item != nullptr ? static_cast<Node*>(m_tree.GetItemObject(item)) : nullptr;
}

void COpcImportItemsDlg::DisableBrowsing() {
  for (const UINT id : kBrowseControls) GetDlgItem(static_cast<int>(id))->EnableWindow(FALSE);
}

// The tree asks for its item texts here. The name is cut to the buffer: with room for 260
// characters, at most 259 are copied and the zero follows. A missing node gives an empty text.
void COpcImportItemsDlg::OnDisplayInfo(NMHDR* header) {
  auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
  const Node* node = NodeOf(info->item.hItem);
  if ((info->item.mask & TVIF_TEXT) == 0 || info->item.pszText == nullptr || info->item.cchTextMax <= 0) return;
  const std::u16string& name = node != nullptr ? node->name : std::u16string();
  const std::size_t length = std::min(name.size(), static_cast<std::size_t>(info->item.cchTextMax - 1));
  std::copy_n(name.begin(), length, info->item.pszText);
  info->item.pszText[length] = 0;
}

void COpcImportItemsDlg::OnCurrentItemChanged(NMHDR* header) {
  const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
  // After a browse error the buttons are disabled and must not be enabled again by a change of
  // selection.
  if (m_browse == nullptr) return;
  GetDlgItem(static_cast<int>(kAddItemsButton))->EnableWindow(m_tree.CountSelectedLeaves() > 0 ? TRUE : FALSE);
  HTREEITEM current = change->itemNew.hItem;
  if (current != nullptr) {
    GetDlgItem(static_cast<int>(kAddBranchButton))->EnableWindow(m_tree.IsLeafItem(current) ? FALSE : TRUE);
  }
}

void COpcImportItemsDlg::OnFilterChanged() {
  CString text;
  GetDlgItemText(static_cast<int>(kLeafFilterEdit), text);
  m_filters.name = Text(text);
  CString type;
  const int typeIndex = m_typeList.GetCurSel();
  if (typeIndex >= 0) m_typeList.GetLBText(typeIndex, type);
  m_filters.dataType = FilterNameToVarType(Text(type));
  // The index doubles as access bits: 1 readable, 2 writeable, 3 either, 0 any. No selection (-1)
  // counts as 0.
  m_filters.access = static_cast<DWORD>(std::max(0, m_accessList.GetCurSel()));
  // While the dialog is being filled, or after an error, just the filters are kept.
  if (m_tree.GetSafeHwnd() == nullptr || m_tree.GetCount() == 0 || m_browse == nullptr) return;
  // The tree starts afresh, collapsed.
  DeleteAllNodes();
  Browsing([this] { return FillRoot(); });
}

bool COpcImportItemsDlg::AddSelectedItems() {
  if (m_tree.CountSelectedLeaves() == 0) return true;
  const CWaitCursor wait;
  m_list.SetRedraw(FALSE);
  bool ok = true;
  HTREEITEM lastParent = nullptr;
  for (HTREEITEM leaf = m_tree.GetFirstSelectedLeaf(); ok && leaf != nullptr; leaf = m_tree.GetNextSelectedLeaf(leaf)) {
    const Node* node = NodeOf(leaf);
    HTREEITEM parent = m_tree.GetParentItem(leaf);
    std::u16string itemId = node->name;
    if (IsHierarchical()) {
      // The position is moved only when the parent changes, so a run of leaves under one branch
      // costs a single walk from the root.
      if (parent != lastParent && !BrowseTo(parent)) {
        ok = false;
        break;
      }
      lastParent = parent;
      HRESULT result = S_OK;
      const auto id = ItemIdOf(m_browse, node->name, &result);
      // Of the failed lookups, only a server that is gone stops the loop; a leaf without an ID is
      // passed over.
      if (result == kServerUnavailable) {
        ok = false;
        break;
      }
      if (!id) continue;
      itemId = *id;
    }
    if (const auto groupPath = BuildGroupPath(PathOf(parent))) AddImportItem(node->name, itemId, *groupPath);
  }
  m_list.SetRedraw(TRUE);
  SelectFirstLine();
  return ok;
}

bool COpcImportItemsDlg::AddBranch() {
  HTREEITEM branch = m_tree.GetSelectedItem();
  if (branch == nullptr || m_tree.IsLeafItem(branch) || NodeOf(branch) == nullptr) return true;
  const CWaitCursor wait;
  m_list.SetRedraw(FALSE);
  std::vector<std::u16string> path = PathOf(branch);
  const bool ok = BrowseTo(branch) && AddBranchItems(path, 0);
  m_list.SetRedraw(TRUE);
  SelectFirstLine();
  return ok;
}

// Works at the server's current position, which must match `path`, and on success leaves it there:
// each step down is paired with a step up, so the next sibling starts from the same branch. Items
// added before a failure stay in the list.
bool COpcImportItemsDlg::AddBranchItems(std::vector<std::u16string>& path, int depth) {
  const auto names = BrowseNames(
      m_browse, {IsHierarchical() ? OPC_LEAF : OPC_FLAT, m_filters.name.c_str(), m_filters.dataType, m_filters.access});
  if (!names) return false;
  if (const auto groupPath = BuildGroupPath(path)) {
    for (const std::u16string& name : *names) {
      if (!IsHierarchical()) {
        AddImportItem(name, name, *groupPath);
      } else if (const auto id = ItemIdOf(m_browse, name)) {
        AddImportItem(name, *id, *groupPath);
      }
    }
  }
  // A flat space has no branches to walk.
  if (!IsHierarchical()) return true;
  // The names are read in full before the walk, since going down moves the position they belong
  // to.
  const auto branches = BrowseNames(m_browse, {OPC_BRANCH});
  if (!branches) return false;
  // Below the deepest level walked, what was found is kept.
  if (depth + 1 >= kMaxBranchDepth) return true;
  for (const std::u16string& name : *branches) {
    if (FAILED(m_browse->ChangeBrowsePosition(OPC_BROWSE_DOWN, name.c_str()))) return false;
    path.push_back(name);
    const bool ok = AddBranchItems(path, depth + 1);
    path.pop_back();
    if (!ok || FAILED(m_browse->ChangeBrowsePosition(OPC_BROWSE_UP, u""))) return false;
  }
  return true;
}

// m_items stays sorted by item ID, letter case aside, which is what the binary search needs. An ID
// already there is dropped, so of "Area.T1" and "area.t1" the first one added stays. A name with
// no usable tag name or an ID that is too long is left out, not cut.
void COpcImportItemsDlg::AddImportItem(const std::u16string& browseName, const std::u16string& itemId,
                                       const std::u16string& groupPath) {
  const auto tagName = SanitizeTagName(browseName);
  if (!tagName || itemId.size() > kMaxImportItemIdLength) return;
  const auto at = std::lower_bound(m_items.begin(), m_items.end(), itemId, [](const ImportItem& item, const auto& id) {
    return text::CompareNoCase(Text(item.itemId), id) < 0;
  });
  if (at != m_items.end() && text::CompareNoCase(Text(at->itemId), itemId) == 0) return;
  ImportItem item;
  item.tagName = tagName->c_str();
  item.itemId = itemId.c_str();
  item.groupPath = groupPath.c_str();
  m_items.insert(at, std::move(item));
  // The list is given just a count and asks OnListDisplayInfo for its lines.
  m_list.SetItemCount(static_cast<int>(m_items.size()));
}

// Gives the list a selection after an add, but leaves one the user already has.
void COpcImportItemsDlg::SelectFirstLine() {
  if (m_items.empty() || m_list.GetSelectedCount() > 0) return;
  m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  GetDlgItem(static_cast<int>(kRemoveItemsButton))->EnableWindow(TRUE);
}

void COpcImportItemsDlg::RemoveSelectedItems() {
  std::vector<int> lines;
  for (int line = m_list.GetNextItem(-1, LVNI_SELECTED); line >= 0; line = m_list.GetNextItem(line, LVNI_SELECTED)) {
    lines.push_back(line);
  }
  if (lines.empty()) return;
  // Each line goes from the end first, so that the lines before keep their places.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (static_cast<std::size_t>(*line) < m_items.size()) m_items.erase(m_items.begin() + *line);
  }
  // The selection belongs to line numbers: left alone, it would pass to the items that moved up.
  // It is cleared before the count shrinks, while these lines still exist.
  for (const int line : lines) m_list.SetItemState(line, 0, LVIS_SELECTED);
  m_list.SetItemCount(static_cast<int>(m_items.size()));
  GetDlgItem(static_cast<int>(kRemoveItemsButton))->EnableWindow(FALSE);
}

void COpcImportItemsDlg::OnListDisplayInfo(NMHDR* header) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  const auto line = static_cast<std::size_t>(info->item.iItem);
  if (info->item.iItem < 0 || line >= m_items.size()) return;
  if ((info->item.mask & LVIF_IMAGE) != 0) info->item.iImage = kLeafImage;
  if ((info->item.mask & LVIF_TEXT) != 0 && info->item.pszText != nullptr && info->item.cchTextMax > 0) {
    const CString& id = m_items[line].itemId;
    const int length = std::min(id.GetLength(), info->item.cchTextMax - 1);
    std::copy_n(static_cast<const WCHAR*>(id), length, info->item.pszText);
    info->item.pszText[length] = 0;
  }
}

void COpcImportItemsDlg::OnOK() {
  ValidateImportList();
  CDialog::OnOK();
}

// Asks the server about the whole list in one call. Items it refuses stay in the list with
// `validated` false; the others get the server's own type and rights.
void COpcImportItemsDlg::ValidateImportList() {
  if (m_items.empty() || m_itemMgt == nullptr) return;
  std::vector<OPCITEMDEF> defs(m_items.size());
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    // VT_EMPTY asks for the item's own type, and the handle is the index in m_items.
    defs[i] =
        OPCITEMDEF{nullptr, TaskText(m_items[i].itemId), FALSE, static_cast<OPCHANDLE>(i), 0, nullptr, VT_EMPTY, 0};
  }
  OPCITEMRESULT* results = nullptr;
  HRESULT* errors = nullptr;
  HRESULT call = E_FAIL;
  try {
    call = m_itemMgt->ValidateItems(static_cast<DWORD>(defs.size()), defs.data(), FALSE, &results, &errors);
  } catch (...) {
    call = E_FAIL;
  }
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    ImportItem& item = m_items[i];
    // Judged item by item, since a call can succeed with S_FALSE while some items failed. With no
    // error array, a successful call with results counts for all of them.
    item.validated = SUCCEEDED(call) && results != nullptr && (errors == nullptr || SUCCEEDED(errors[i]));
    if (!item.validated) continue;
    item.dataType = VarTypeToDataType(results[i].vtCanonicalDataType);
    item.access = (results[i].dwAccessRights & OPC_WRITEABLE) != 0 ? 1 : 0;
  }
  // What the server returned is freed here, blobs before the array that points at them; the ID
  // strings freed last were allocated by TaskText.
  for (std::size_t i = 0; results != nullptr && i < m_items.size(); ++i) CoTaskMemFree(results[i].pBlob);
  CoTaskMemFree(results);
  CoTaskMemFree(errors);
  for (OPCITEMDEF& def : defs) CoTaskMemFree(def.szItemID);
}

}  // namespace nx::opclink::pages
