#include "drivers/clients/opclink/pages/item_browsers.h"

#include <optional>
#include <utility>

#include "drivers/clients/opclink/server_identity.h"
#include "drivers/clients/opclink/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/com/com_ptr.h"
#include "platform/com/enumerators.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_da.h"
#include "platform/ui/help.h"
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
    next = nullptr;
  }
  return found;
}

// The names the server lists at its browse position; nothing when the call fails or gives no
// enumerator.
std::optional<std::vector<std::u16string>> BrowseNames(IOPCBrowseServerAddressSpace* browse, OPCBROWSETYPE type) {
  com::ComPtr<IEnumString> names;
  if (FAILED(browse->BrowseOPCItemIDs(type, kAnyName, VT_EMPTY, 0, names.Receive())) || !names) return std::nullopt;
  return Drain(names.Get());
}

}  // namespace

COpcWatchdogItemDlg::COpcWatchdogItemDlg(const ChannelSettings& channel, CWnd* parent)
    : CDialog(kWatchdogBrowserTemplate, parent),
      m_channel(channel),
      m_serverNode(FormatServerNode(Text(channel.remoteMachineName), Text(channel.progId))),
      m_connection(nullptr, Text(channel.progId)) {
  HandleNotify(TVN_ITEMEXPANDINGW, kItemTree, [this](NMHDR* header, LRESULT*) { OnExpanding(header); });
  HandleNotify(TVN_ITEMEXPANDEDW, kItemTree, [this](NMHDR* header, LRESULT*) { OnExpanded(header); });
  HandleNotify(NM_DBLCLK, kItemTree, [this](NMHDR*, LRESULT*) {
    const Node* node = NodeOf(m_tree.GetSelectedItem());
    if (node != nullptr && node->leaf) OnOK();
  });
  HandleCommand(kWatchdogBrowserHelpButton, [] { FwShowHelp(HELP_CONTEXT, kWatchdogBrowserHelp); });
}

COpcWatchdogItemDlg::~COpcWatchdogItemDlg() {
  // The tree tells its deletions while it goes: before the nodes it points at.
  if (m_tree.GetSafeHwnd() != nullptr) m_tree.DestroyWindow();
  Disconnect();
}

BOOL COpcWatchdogItemDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_tree.SubclassDlgItem(static_cast<int>(kItemTree), this);
  if (!ConnectServer()) {
    Disconnect();
    EndDialog(IDCANCEL);
    return TRUE;
  }
  const CWaitCursor wait;
  OPCNAMESPACETYPE organisation = OPC_NS_HIERARCHIAL;
  try {
    // A failing call counts as a hierarchical space.
    if (FAILED(m_browse->QueryOrganization(&organisation))) organisation = OPC_NS_HIERARCHIAL;
  } catch (...) {
    OnBrowseError();
    return TRUE;
  }
  m_organisation = organisation;
  if (organisation == OPC_NS_HIERARCHIAL || organisation == OPC_NS_FLAT) FillRoot();
  return TRUE;
}

bool COpcWatchdogItemDlg::ConnectServer() {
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

void COpcWatchdogItemDlg::Disconnect() {
  m_browse = nullptr;
  if (m_connection.IsConnected()) m_connection.ReleaseInterfaces();
}

bool COpcWatchdogItemDlg::BrowseTo(HTREEITEM item) {
  if (m_browse == nullptr) return false;
  std::vector<std::u16string> names;
  for (HTREEITEM at = item; at != nullptr && m_tree.GetParentItem(at) != nullptr; at = m_tree.GetParentItem(at)) {
    names.push_back(NodeOf(at)->name);
  }
  while (SUCCEEDED(m_browse->ChangeBrowsePosition(OPC_BROWSE_UP, u""))) {
  }
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (FAILED(m_browse->ChangeBrowsePosition(OPC_BROWSE_DOWN, name->c_str()))) return false;
  }
  return true;
}

void COpcWatchdogItemDlg::FillRoot() {
  if (m_organisation == OPC_NS_HIERARCHIAL) {
    try {
      while (SUCCEEDED(m_browse->ChangeBrowsePosition(OPC_BROWSE_UP, u""))) {
      }
    } catch (...) {
      OnBrowseError();
      return;
    }
  }
  HTREEITEM root = Insert(TVI_ROOT, Text(m_channel.progId), false);
  if (root != nullptr) m_tree.SelectItem(root);
}

HTREEITEM COpcWatchdogItemDlg::Insert(HTREEITEM parent, std::u16string name, bool leaf) {
  auto node = std::make_unique<Node>();
  node->name = std::move(name);
  node->leaf = leaf;
  HTREEITEM item = m_tree.InsertItem(node->name.c_str(), parent, TVI_SORT);
  if (item == nullptr) return nullptr;
  m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(node.get()));
  m_nodes[node.get()] = std::move(node);
  if (!leaf) AddPlaceholder(item);
  return item;
}

void COpcWatchdogItemDlg::AddPlaceholder(HTREEITEM branch) {
  auto placeholder = std::make_unique<Node>();
  placeholder->placeholder = true;
  HTREEITEM child = m_tree.InsertItem(u"", branch, TVI_LAST);
  if (child == nullptr) return;
  m_tree.SetItemData(child, reinterpret_cast<DWORD_PTR>(placeholder.get()));
  m_nodes[placeholder.get()] = std::move(placeholder);
}

COpcWatchdogItemDlg::Node* COpcWatchdogItemDlg::NodeOf(HTREEITEM item) const {
  return item != nullptr ? reinterpret_cast<Node*>(m_tree.GetItemData(item)) : nullptr;
}

void COpcWatchdogItemDlg::DeleteChildren(HTREEITEM item) {
  for (HTREEITEM child = m_tree.GetChildItem(item); child != nullptr; child = m_tree.GetChildItem(item)) {
    DeleteChildren(child);
    const Node* node = NodeOf(child);
    m_tree.DeleteItem(child);
    m_nodes.erase(node);
  }
}

void COpcWatchdogItemDlg::OnExpanding(NMHDR* header) {
  const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
  if ((change->action & TVE_EXPAND) == 0) return;
  HTREEITEM item = change->itemNew.hItem;
  const Node* first = NodeOf(m_tree.GetChildItem(item));
  if (first == nullptr || !first->placeholder) return;
  const CWaitCursor wait;
  bool listed = false;
  try {
    listed = ListChildren(item);
  } catch (...) {
    listed = false;
  }
  if (!listed) OnBrowseError();
}

bool COpcWatchdogItemDlg::ListChildren(HTREEITEM item) {
  if (!BrowseTo(item)) return false;
  m_tree.SetRedraw(FALSE);
  DeleteChildren(item);
  bool ok = true;
  if (m_organisation == OPC_NS_HIERARCHIAL) {
    const auto branches = BrowseNames(m_browse, OPC_BRANCH);
    ok = branches.has_value();
    for (const std::u16string& name : branches.value_or(std::vector<std::u16string>{})) Insert(item, name, false);
  }
  if (ok) {
    const auto leaves = BrowseNames(m_browse, m_organisation == OPC_NS_FLAT ? OPC_FLAT : OPC_LEAF);
    ok = leaves.has_value();
    for (const std::u16string& name : leaves.value_or(std::vector<std::u16string>{})) Insert(item, name, true);
  }
  m_tree.SetRedraw(TRUE);
  return ok;
}

void COpcWatchdogItemDlg::OnExpanded(NMHDR* header) {
  const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
  if ((change->action & TVE_COLLAPSE) == 0) return;
  HTREEITEM item = change->itemNew.hItem;
  const Node* node = NodeOf(item);
  if (node == nullptr || node->leaf) return;
  // Collapsed, the branch is listed anew when it opens again.
  DeleteChildren(item);
  AddPlaceholder(item);
}

void COpcWatchdogItemDlg::ResolveItemId() {
  m_itemId.Empty();
  HTREEITEM item = m_tree.GetSelectedItem();
  const Node* node = NodeOf(item);
  if (node == nullptr || !node->leaf) return;
  if (m_organisation == OPC_NS_FLAT) {
    m_itemId = node->name.c_str();
    return;
  }
  const CWaitCursor wait;
  try {
    if (!BrowseTo(m_tree.GetParentItem(item))) return;
    std::u16string name = node->name;
    LPWSTR id = nullptr;
    const HRESULT result = m_browse->GetItemID(name.data(), &id);
    if (SUCCEEDED(result) && id != nullptr) m_itemId = id;
    CoTaskMemFree(id);
  } catch (...) {
    // The item ID stays empty: the page keeps its own.
    m_itemId.Empty();
  }
}

void COpcWatchdogItemDlg::OnOK() {
  ResolveItemId();
  CDialog::OnOK();
}

void COpcWatchdogItemDlg::OnBrowseError() {
  if (m_browseFailed) return;
  m_browseFailed = true;
  m_browse = nullptr;
  FwMessageBox(strings::kBrowseError, m_serverNode.c_str());
  m_tree.EnableWindow(FALSE);
}

}  // namespace nx::opclink::pages
