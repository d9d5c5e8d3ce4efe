// "Select OPC Server": this computer and, on a networked computer, the network as a tree;
// expanding a computer lists the OPC Data Access servers registered there (through the OPC
// server list object of that machine), choosing a server fills in its ProgID and machine. Every
// list is made once, when its node is first expanded; Refresh on a node's menu makes it again.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/ui/dialog.h"
#include "platform/ui/image_list.h"
#include "platform/ui/tree_ctrl.h"
#include "platform/win/network.h"

namespace nx::opclink::pages {

inline constexpr UINT kServerBrowserTemplate = 5001;
inline constexpr UINT kServerTree = 1006;
inline constexpr UINT kBrowserMachineEdit = 1017;
inline constexpr UINT kBrowserProgIdEdit = 1018;
inline constexpr UINT kBrowserHelpButton = 1005;
inline constexpr UINT kRefreshCommand = 1003;
inline constexpr DWORD kServerBrowserHelp = 2001;
// The images of the tree's nodes, one per kind in the order of Kind.
inline constexpr UINT kServerNodeBitmap = 111;

class COpcServerBrowserDlg final : public CDialog {
 public:
  enum class Kind { kThisComputer, kRemoteRoot, kNetwork, kDomain, kComputer, kServer };

  explicit COpcServerBrowserDlg(CWnd* parent = nullptr);
  ~COpcServerBrowserDlg() override;

  BOOL OnInitDialog() override;

  // In: the texts shown when the dialog opens; out (after OK): the chosen ones.
  CString m_progId;
  CString m_machine;

  CTreeCtrl& Tree() { return m_tree; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  struct Node {
    Kind kind = Kind::kServer;
    CString name;
    CString machine;  // a server's: where it was found (empty: this computer)
    CString clsid;    // a server's class in registry form
    // A network or domain's resource, its texts owned here.
    DWORD displayType = 0;
    DWORD usage = 0;
    std::u16string remoteName;
    std::u16string provider;
    bool listed = false;
  };

  static std::unique_ptr<Node> MakeNode(Kind kind, const CString& name);
  HTREEITEM Insert(HTREEITEM parent, std::unique_ptr<Node> node, bool withPlaceholder);
  Node* NodeOf(HTREEITEM item) const;
  void DeleteChildren(HTREEITEM item);
  void OnExpanding(NMHDR* header);
  void OnSelectionChanged();
  void OnDoubleClick();
  void OnRightClick();
  void Refresh(HTREEITEM item);
  void EnumerateNetwork(HTREEITEM item);
  void EnumerateServers(HTREEITEM item);

  CTreeCtrl m_tree;
  CImageList m_images;
  std::map<const Node*, std::unique_ptr<Node>> m_nodes;
};

}  // namespace nx::opclink::pages
