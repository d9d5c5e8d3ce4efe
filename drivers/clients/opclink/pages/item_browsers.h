// The dialogs that browse the channel's OPC server for items: "Select Watchdog Item" picks one
// leaf, whose item ID becomes the device's watchdog item. The dialog opens a connection of its
// own with the channel's settings (no worker runs for it: every call is made here, on the UI
// thread) and walks the server's address space as the user expands the tree. A failing browse
// call shows one message for the dialog's life and disables browsing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drivers/clients/opclink/connection.h"
#include "drivers/clients/opclink/settings.h"
#include "platform/mfc/cstring.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tree_ctrl.h"

namespace nx::opclink::pages {

inline constexpr UINT kWatchdogBrowserTemplate = 5003;
inline constexpr UINT kItemTree = 1012;
inline constexpr UINT kWatchdogBrowserHelpButton = 1040;
inline constexpr DWORD kWatchdogBrowserHelp = 3005;

class COpcWatchdogItemDlg final : public CDialog {
 public:
  COpcWatchdogItemDlg(const ChannelSettings& channel, CWnd* parent = nullptr);
  ~COpcWatchdogItemDlg() override;

  BOOL OnInitDialog() override;

  // After OK: the chosen leaf's item ID; empty when a branch was chosen or the ID could not be
  // obtained.
  CString m_itemId;

  CTreeCtrl& Tree() { return m_tree; }

 protected:
  void OnOK() override;

 private:
  struct Node {
    std::u16string name;
    bool leaf = false;
    bool placeholder = false;
  };

  bool ConnectServer();
  // The server's browse position moved to the top, then down to `item`; false on a failure.
  bool BrowseTo(HTREEITEM item);
  void FillRoot();
  HTREEITEM Insert(HTREEITEM parent, std::u16string name, bool leaf);
  // The child that stands for a branch's children until they are listed.
  void AddPlaceholder(HTREEITEM branch);
  Node* NodeOf(HTREEITEM item) const;
  void DeleteChildren(HTREEITEM item);
  void OnExpanding(NMHDR* header);
  void OnExpanded(NMHDR* header);
  // Lists the branches and leaves below `item`; false on a failing call.
  bool ListChildren(HTREEITEM item);
  void ResolveItemId();
  void OnBrowseError();
  void Disconnect();

  const ChannelSettings m_channel;
  std::u16string m_serverNode;
  ConnectionCore m_connection;
  IOPCBrowseServerAddressSpace* m_browse = nullptr;  // the connection's, while browsing works
  OPCNAMESPACETYPE m_organisation = OPC_NS_HIERARCHIAL;
  bool m_browseFailed = false;
  CTreeCtrl m_tree;
  std::map<const Node*, std::unique_ptr<Node>> m_nodes;
};

}  // namespace nx::opclink::pages
