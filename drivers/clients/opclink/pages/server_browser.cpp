#include "drivers/clients/opclink/pages/server_browser.h"

#include <algorithm>
#include <vector>

#include "drivers/clients/opclink/server_identity.h"
#include "drivers/clients/opclink/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_categories.h"
#include "platform/opc/opc_common.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/help.h"
#include "platform/ui/menu.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/wait_cursor.h"

namespace nx::opclink::pages {
namespace {

constexpr int kTextLimit = 256;
constexpr DWORD kEnumBufferBytes = 16384;
constexpr DWORD kAllRecords = 0xFFFFFFFF;

CString Text(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

std::u16string_view View(const CString& text) {
  return {static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())};
}

// The servers of one category: ProgIDs (each once, whatever its case) and class texts.
struct ServerLists {
  std::vector<CString> progIds;
  std::vector<CString> clsids;

  void Add(REFCLSID clsid, LPOLESTR progId) {
    if (progId == nullptr) return;
    for (const CString& held : progIds) {
      if (held.CompareNoCase(progId) == 0) return;
    }
    progIds.emplace_back(progId);
    OLECHAR text[kGuidStringLength];
    if (StringFromGUID2(clsid, text, kGuidStringLength) > 0) clsids.emplace_back(text);
  }
};

// The class IDs an enumerator gives, one at a time until it gives no more.
template <class Enumerator>
std::vector<CLSID> Drain(Enumerator* classes) {
  std::vector<CLSID> found;
  CLSID next{};
  ULONG fetched = 0;
  while (classes != nullptr && classes->Next(1, &next, &fetched) == S_OK && fetched == 1) found.push_back(next);
  return found;
}

void EnumCategoryServers(IOPCServerList* list, CATID category, ServerLists& lists) {
  com::ComPtr<IEnumGUID> classes;
  if (FAILED(list->EnumClassesOfCategories(1, &category, 1, &category, classes.Receive())) || !classes) return;
  for (const CLSID& clsid : Drain(classes.Get())) {
    LPOLESTR progId = nullptr;
    LPOLESTR userType = nullptr;
    if (SUCCEEDED(list->GetClassDetails(clsid, &progId, &userType))) lists.Add(clsid, progId);
    CoTaskMemFree(progId);
    CoTaskMemFree(userType);
  }
}

void EnumCategoryServers2(IOPCServerList2* list, CATID category, ServerLists& lists) {
  com::ComPtr<IOPCEnumGUID> classes;
  if (FAILED(list->EnumClassesOfCategories(1, &category, 1, &category, classes.Receive())) || !classes) return;
  for (const CLSID& clsid : Drain(classes.Get())) {
    LPOLESTR progId = nullptr;
    LPOLESTR userType = nullptr;
    LPOLESTR independent = nullptr;
    if (SUCCEEDED(list->GetClassDetails(clsid, &progId, &userType, &independent))) lists.Add(clsid, progId);
    CoTaskMemFree(progId);
    CoTaskMemFree(userType);
    CoTaskMemFree(independent);
  }
}

}  // namespace

COpcServerBrowserDlg::COpcServerBrowserDlg(CWnd* parent) : CDialog(kServerBrowserTemplate, parent) {
  HandleNotify(TVN_ITEMEXPANDINGW, kServerTree, [this](NMHDR* header, LRESULT*) { OnExpanding(header); });
  HandleNotify(TVN_SELCHANGEDW, kServerTree, [this](NMHDR*, LRESULT*) { OnSelectionChanged(); });
  HandleNotify(NM_DBLCLK, kServerTree, [this](NMHDR*, LRESULT*) { OnDoubleClick(); });
  HandleNotify(NM_RCLICK, kServerTree, [this](NMHDR*, LRESULT* result) {
    OnRightClick();
    *result = 1;
  });
  HandleCommand(kBrowserHelpButton, [] { FwShowHelp(HELP_CONTEXT, kServerBrowserHelp); });
}

COpcServerBrowserDlg::~COpcServerBrowserDlg() {
  // The tree tells its deletions while it goes: before the nodes it points at.
  if (m_tree.GetSafeHwnd() != nullptr) m_tree.DestroyWindow();
}

BOOL COpcServerBrowserDlg::OnInitDialog() {
  const CWaitCursor wait;
  CDialog::OnInitDialog();
  m_tree.SubclassDlgItem(static_cast<int>(kServerTree), this);
  m_images.Create(kServerNodeBitmap, 16, 0, RGB(255, 0, 255));
  m_tree.SetImageList(&m_images, TVSIL_NORMAL);
  Insert(TVI_ROOT, MakeNode(Kind::kThisComputer, Text(strings::kLocalMachine)), true);
  if ((GetSystemMetrics(SM_NETWORK) & 1) != 0) {
    Insert(TVI_ROOT, MakeNode(Kind::kRemoteRoot, Text(strings::kRemoteMachine)), true);
  }
  return TRUE;
}

void COpcServerBrowserDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, static_cast<int>(kBrowserProgIdEdit), m_progId);
  DDV_MaxChars(dx, m_progId, kTextLimit);
  DDX_Text(dx, static_cast<int>(kBrowserMachineEdit), m_machine);
  DDV_MaxChars(dx, m_machine, kTextLimit);
}

std::unique_ptr<COpcServerBrowserDlg::Node> COpcServerBrowserDlg::MakeNode(Kind kind, const CString& name) {
  auto node = std::make_unique<Node>();
  node->kind = kind;
  node->name = name;
  return node;
}

HTREEITEM COpcServerBrowserDlg::Insert(HTREEITEM parent, std::unique_ptr<Node> node, bool withPlaceholder) {
  const int image = static_cast<int>(node->kind);
  HTREEITEM item = m_tree.InsertItem(node->name, image, image, parent, TVI_LAST);
  if (item == nullptr) return nullptr;
  m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(node.get()));
  m_nodes[node.get()] = std::move(node);
  if (withPlaceholder) m_tree.InsertItem(u"", item, TVI_LAST);
  return item;
}

COpcServerBrowserDlg::Node* COpcServerBrowserDlg::NodeOf(HTREEITEM item) const {
  return item != nullptr ? reinterpret_cast<Node*>(m_tree.GetItemData(item)) : nullptr;
}

void COpcServerBrowserDlg::DeleteChildren(HTREEITEM item) {
  for (HTREEITEM child = m_tree.GetChildItem(item); child != nullptr; child = m_tree.GetChildItem(item)) {
    DeleteChildren(child);
    const Node* node = NodeOf(child);
    m_tree.DeleteItem(child);
    m_nodes.erase(node);
  }
}

void COpcServerBrowserDlg::OnExpanding(NMHDR* header) {
  const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
  if ((change->action & TVE_EXPAND) == 0) return;
  HTREEITEM item = change->itemNew.hItem;
  Node* node = NodeOf(item);
  if (node == nullptr || node->listed) return;
  const CWaitCursor wait;
  switch (node->kind) {
    case Kind::kThisComputer:
    case Kind::kComputer:
      EnumerateServers(item);
      break;
    case Kind::kRemoteRoot:
    case Kind::kNetwork:
    case Kind::kDomain:
      EnumerateNetwork(item);
      break;
    case Kind::kServer:
      return;
  }
  node->listed = true;
}

void COpcServerBrowserDlg::EnumerateNetwork(HTREEITEM item) {
  Node* node = NodeOf(item);
  DeleteChildren(item);
  NETRESOURCEW resource{};
  resource.dwDisplayType = node->displayType;
  resource.dwUsage = node->usage;
  resource.lpRemoteName = node->remoteName.empty() ? nullptr : node->remoteName.data();
  resource.lpProvider = node->provider.empty() ? nullptr : node->provider.data();
  const bool top = node->kind == Kind::kRemoteRoot;
  HANDLE enumeration = nullptr;
  if (WNetOpenEnumW(RESOURCE_GLOBALNET, RESOURCETYPE_ANY, 0, top ? nullptr : &resource, &enumeration) != NO_ERROR) {
    return;
  }
  std::vector<unsigned char> buffer(kEnumBufferBytes);
  for (;;) {
    std::fill(buffer.begin(), buffer.end(), 0);
    DWORD count = kAllRecords;
    DWORD size = kEnumBufferBytes;
    if (WNetEnumResourceW(enumeration, &count, buffer.data(), &size) != NO_ERROR) break;
    const auto* records = reinterpret_cast<const NETRESOURCEW*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
      const NETRESOURCEW& record = records[i];
      const std::u16string remote = record.lpRemoteName != nullptr ? record.lpRemoteName : u"";
      const bool container = (record.dwUsage & RESOURCEUSAGE_CONTAINER) != 0;
      if (container &&
          (record.dwDisplayType == RESOURCEDISPLAYTYPE_DOMAIN || record.dwDisplayType == RESOURCEDISPLAYTYPE_NETWORK)) {
        const bool domain = record.dwDisplayType == RESOURCEDISPLAYTYPE_DOMAIN;
        CString name = remote.c_str();
        if (!domain && name.IsEmpty()) name = record.lpComment != nullptr ? record.lpComment : u"";
        if (!domain && name.IsEmpty()) name = Text(strings::kNetwork);
        auto child = MakeNode(domain ? Kind::kDomain : Kind::kNetwork, name);
        child->displayType = record.dwDisplayType;
        child->usage = record.dwUsage;
        child->remoteName = remote;
        child->provider = record.lpProvider != nullptr ? record.lpProvider : u"";
        Insert(item, std::move(child), true);
      }
      if (record.dwDisplayType == RESOURCEDISPLAYTYPE_SERVER) {
        const std::size_t slash = remote.find_last_of(u'\\');
        const std::u16string computer = slash == std::u16string::npos ? remote : remote.substr(slash + 1);
        Insert(item, MakeNode(Kind::kComputer, computer.c_str()), true);
      }
    }
  }
  WNetCloseEnum(enumeration);
}

void COpcServerBrowserDlg::EnumerateServers(HTREEITEM item) {
  const Node* node = NodeOf(item);
  DeleteChildren(item);
  std::u16string machine = node->kind == Kind::kComputer ? std::u16string(View(node->name)) : std::u16string();
  COSERVERINFO info{0, machine.data(), nullptr, 0};
  MULTI_QI queries[] = {{&IID_IOPCServerList, nullptr, S_OK}, {&IID_IOPCServerList2, nullptr, S_OK}};
  const HRESULT created =
      CoCreateInstanceEx(CLSID_OpcServerList, nullptr, CLSCTX_SERVER, machine.empty() ? nullptr : &info, 2, queries);
  const auto take = [&](int i) { return SUCCEEDED(created) && SUCCEEDED(queries[i].hr) ? queries[i].pItf : nullptr; };
  auto list = com::ComPtr<IOPCServerList>::Adopt(static_cast<IOPCServerList*>(take(0)));
  auto list2 = com::ComPtr<IOPCServerList2>::Adopt(static_cast<IOPCServerList2*>(take(1)));
  for (int i = 0; i < 2; ++i) {
    if (queries[i].pItf != nullptr && take(i) == nullptr) queries[i].pItf->Release();
  }
  ServerLists lists;
  for (const CATID& category : {CATID_OPCDAServer10, CATID_OPCDAServer20}) {
    if (list2) {
      EnumCategoryServers2(list2.Get(), category, lists);
    } else if (list) {
      EnumCategoryServers(list.Get(), category, lists);
    }
  }
  if (lists.progIds.size() != lists.clsids.size()) return;
  m_tree.SetRedraw(FALSE);
  const bool local = IsLocalMachineName(machine);
  for (std::size_t i = 0; i < lists.progIds.size(); ++i) {
    if (local && IsOwnServerClsid(View(lists.clsids[i]))) continue;
    auto server = MakeNode(Kind::kServer, lists.progIds[i]);
    server->machine = machine.c_str();
    server->clsid = lists.clsids[i];
    Insert(item, std::move(server), false);
  }
  m_tree.SetRedraw(TRUE);
  m_tree.Invalidate();
}

void COpcServerBrowserDlg::OnSelectionChanged() {
  const Node* node = NodeOf(m_tree.GetSelectedItem());
  if (node == nullptr || node->kind != Kind::kServer) return;
  m_progId = node->name;
  m_machine = node->machine;
  SetDlgItemText(static_cast<int>(kBrowserProgIdEdit), m_progId);
  SetDlgItemText(static_cast<int>(kBrowserMachineEdit), m_machine);
}

void COpcServerBrowserDlg::OnDoubleClick() {
  const Node* node = NodeOf(m_tree.GetSelectedItem());
  if (node != nullptr && node->kind == Kind::kServer) OnOK();
}

void COpcServerBrowserDlg::OnRightClick() {
  HTREEITEM item = m_tree.GetDropHilightItem();
  const Node* node = NodeOf(item);
  if (node == nullptr || node->kind == Kind::kServer) return;
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kRefreshCommand, Text(strings::kRefresh));
  // At the node's label.
  RECT label{};
  m_tree.GetItemRect(item, &label, TRUE);
  POINT at{label.left, label.bottom};
  m_tree.ClientToScreen(&at);
  const UINT chosen =
      static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, GetSafeHwnd(), nullptr));
  if (chosen == kRefreshCommand) Refresh(item);
}

void COpcServerBrowserDlg::Refresh(HTREEITEM item) {
  Node* node = NodeOf(item);
  if (node == nullptr || !node->listed) return;
  node->listed = false;
  m_tree.SetRedraw(FALSE);
  DeleteChildren(item);
  m_tree.InsertItem(u"", item, TVI_LAST);
  m_tree.Expand(item, TVE_COLLAPSE);
  m_tree.SetRedraw(TRUE);
}

}  // namespace nx::opclink::pages
