/*
 * Shows computers, network levels and their OPC servers as a tree whose branches are filled when
 * first expanded. OnInitDialog inserts the roots, and OnExpanding picks FillServers or FillNetwork
 * by the node's kind. Both insert nodes that are expanded in turn, down to the servers. A
 * selection or double click on a server copies its item URL into m_chosenUrl, which stays readable
 * after the dialog closes.
 */
#include "tools/dxclient/app/browse_server_dialog.h"

#include <vector>

#include "platform/ui/help.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/wait_cursor.h"
#include "tools/dxclient/app/client_app.h"
#include "tools/dxclient/core/machine.h"
#include "tools/dxclient/core/server_entry.h"

namespace nx::dxclient {
namespace {

constexpr UINT kNodeImages = 210;

}  // namespace

CBrowseServerDialog::CBrowseServerDialog(CClientApp& app, unsigned options, CWnd* parent)
    : CClientDialog(app, kTemplate, parent), m_options(options) {
  HandleNotify(TVN_ITEMEXPANDINGW, kTree, [this](NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
    if ((change->action & TVE_EXPAND) != 0) OnExpanding(change->itemNew.hItem);
    *result = 0;
  });
  HandleNotify(TVN_SELCHANGEDW, kTree, [this](NMHDR*, LRESULT* result) {
    OnSelectionChanged();
    *result = 0;
  });
  // The double click sets the URL itself and posts IDOK instead of calling it, so that the tree
  // finishes this notification before the dialog handles the command.
  HandleNotify(NM_DBLCLK, kTree, [this](NMHDR*, LRESULT* result) {
    CTreeNodeData* node = NodeOf(m_tree, m_tree.GetSelectedItem());
    if (node != nullptr && node->GetKind() == kNodeOpcServer) {
      m_chosenUrl = node->GetItemId();
      PostMessage(WM_COMMAND, IDOK, 0);
    }
    *result = 0;
  });
  HandleCommand(kHelp, [this] { m_app.WinHelp(kHelpTopic, HELP_CONTEXT); });
}

CBrowseServerDialog::~CBrowseServerDialog() { m_tree.m_hWnd = nullptr; }

BOOL CBrowseServerDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_tree.SubclassDlgItem(kTree, this);
  m_tree.ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
  SetNodeImages(m_tree, m_images, m_app.GetTextModule(), kNodeImages);
  const CString local = GetLocalMachineLabel();
  if (m_app.FindOrCreateMachine(local) != nullptr)
    InsertNode(m_tree, m_nodes, nullptr, local, CString(), kNodeLocalComputer, true);
  // The lowest bit of SM_NETWORK tells that a network is present; without one the tree has no
  // network root.
  if ((GetSystemMetrics(SM_NETWORK) & 1) != 0) {
    InsertNode(m_tree, m_nodes, nullptr, m_app.LoadText(kTextWholeNetwork), CString(), kNodeWholeNetwork, true);
  }
  // Nothing is chosen yet; OnSelectionChanged enables the button once a server with a URL is
  // selected.
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  return TRUE;
}

void CBrowseServerDialog::OnExpanding(HTREEITEM item) {
  CTreeNodeData* node = NodeOf(m_tree, item);
  if (node == nullptr || node->IsFilled()) return;
  CWaitCursor wait;
  const int kind = node->GetKind();
  if (kind == kNodeLocalComputer || kind == kNodeNetworkComputer) {
    FillServers(item, *node);
  } else if (kind == kNodeWholeNetwork || kind == kNodeNetworkProvider || kind == kNodeDomain) {
    DeleteChildren(m_tree, item);
    FillNetwork(item, kind == kNodeWholeNetwork ? nullptr : node->GetNetworkResource());
  }
  // Set whatever the enumeration gave, even nothing, so a node is filled at most once and
  // collapsing and expanding it again keeps its children.
  node->SetFilled(true);
  SetFocus();
}

// Old children go only after the enumeration; a cancelled discovery leaves the node without any.
void CBrowseServerDialog::FillServers(HTREEITEM item, CTreeNodeData& node) {
  CMachine* machine = m_app.FindOrCreateMachine(node.GetDisplayName());
  if (machine == nullptr) return;
  machine->EnumerateServers(false);
  DeleteChildren(m_tree, item);
  if (!machine->IsDiscoveryCancelled()) {
    COpcServerList& servers = machine->Servers();
    for (int i = 0; i < servers.GetCount(); ++i) {
      COpcServerEntry* server = servers.GetServer(i);
      if ((m_options & kAllServers) == 0 && server->IsDxServer()) continue;
      const CString name(server->GetName());
      // Names are compared without case against the children already inserted: of "Srv.A" and
      // "srv.a" only the first appears, with its own URL.
      bool present = false;
      for (HTREEITEM child = m_tree.GetChildItem(item); child != nullptr; child = m_tree.GetNextSiblingItem(child)) {
        present = present || m_tree.GetItemText(child).CompareNoCase(name) == 0;
      }
      if (!present) InsertNode(m_tree, m_nodes, item, name, server->GetItemUrl(), kNodeOpcServer, false);
    }
  }
  m_tree.Invalidate();
}

// A null `below` starts at the top of the network. Groups keep their resource, which OnExpanding
// passes back here to list the next level; computers need none, as FillServers finds them by
// display name. A computer without a machine object is left out.
void CBrowseServerDialog::FillNetwork(HTREEITEM item, const NETRESOURCEW* below) {
  EnumerateNetworkNodes(below, m_app.LoadText(kTextUnnamedNetwork), [this, item](const NetworkNode& found) {
    if (found.kind != kNodeNetworkComputer) {
      InsertNode(m_tree, m_nodes, item, found.name, CString(), found.kind, true, found.resource);
    } else if (m_app.FindOrCreateMachine(found.name) != nullptr) {
      InsertNode(m_tree, m_nodes, item, found.name, CString(), kNodeNetworkComputer, true);
    }
  });
}

void CBrowseServerDialog::OnSelectionChanged() {
  CTreeNodeData* node = NodeOf(m_tree, m_tree.GetSelectedItem());
  // Selecting anything but a server clears an earlier choice, so a stale URL can't be confirmed
  // with OK.
  m_chosenUrl = node != nullptr && node->GetKind() == kNodeOpcServer ? node->GetItemId() : CString();
  GetDlgItem(IDOK)->EnableWindow(m_chosenUrl.IsEmpty() ? FALSE : TRUE);
}

LRESULT CBrowseServerDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A parent gets WM_DESTROY while its child windows still exist, so the tree's own window
  // procedure can still be put back here.
  if (message == WM_DESTROY && m_tree.m_hWnd != nullptr) m_tree.UnsubclassWindow();
  return CClientDialog::WindowProc(message, wParam, lParam);
}

}  // namespace nx::dxclient
