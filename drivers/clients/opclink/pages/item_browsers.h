// The dialogs that browse the channel's OPC server for items: "Select Watchdog Item" picks one
// leaf, whose item ID becomes the device's watchdog item; "Select Items to Import" collects
// leaves and whole branches, each with a tag name and tag-group path from where it was found,
// and validates them with the server as the device's import list. Each dialog opens a
// connection of its own with the channel's settings (no worker runs for it: every call is made
// here, on the UI thread) and walks the server's address space as the user expands the tree.
// A failing browse call shows one message for the dialog's life and disables browsing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drivers/clients/opclink/connection.h"
#include "drivers/clients/opclink/settings.h"
#include "drivers/kit/pages/browse_tree.h"
#include "platform/mfc/cstring.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/image_list.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/tree_ctrl.h"

namespace nx::opclink {
class OpcGroup;
}

namespace nx::opclink::pages {

inline constexpr UINT kImportBrowserTemplate = 5002;
inline constexpr UINT kWatchdogBrowserTemplate = 5003;
inline constexpr UINT kItemTree = 1012;
inline constexpr UINT kWatchdogBrowserHelpButton = 1040;
inline constexpr DWORD kWatchdogBrowserHelp = 3005;

inline constexpr UINT kImportBrowserHelpButton = 1007;
inline constexpr UINT kLeafFilterEdit = 1020;
inline constexpr UINT kTypeFilterList = 1021;
inline constexpr UINT kAccessFilterList = 1022;
inline constexpr UINT kImportList = 1026;
inline constexpr UINT kAddItemsButton = 1036;
inline constexpr UINT kRemoveItemsButton = 1039;
inline constexpr UINT kAddBranchButton = 1042;
inline constexpr DWORD kImportBrowserHelp = 3004;

// The tree images of both dialogs: a closed branch, an open one, a leaf.
inline constexpr UINT kItemImages = 112;
inline constexpr int kClosedBranchImage = 0;
inline constexpr int kOpenBranchImage = 1;
inline constexpr int kLeafImage = 2;

// A walk below a branch added whole goes this many levels deep and no further: a server whose
// branches loop would otherwise never end it.
inline constexpr int kMaxBranchDepth = 64;

// What both browsers share: their own connection, the tree of the server's address space
// listed branch by branch as the user opens it, and the one message of a failing browse.
class COpcItemBrowserDlg : public CDialog {
 protected:
  struct Node {
    std::u16string name;
    bool leaf = false;
    bool placeholder = false;
  };
  // What a browse of leaves asks the server for.
  struct LeafFilters {
    std::u16string name = u"*";
    VARTYPE dataType = VT_EMPTY;
    DWORD access = 0;
  };

  COpcItemBrowserDlg(UINT templateId, const ChannelSettings& channel, CWnd* parent);
  ~COpcItemBrowserDlg() override;

  virtual CTreeCtrl& BrowseTree() = 0;
  // Inserts a node's item under `parent` (TVI_ROOT: at the top) and gives the item its node.
  virtual HTREEITEM InsertNodeItem(HTREEITEM parent, Node& node) = 0;
  virtual Node* NodeOf(HTREEITEM item) const = 0;
  // Disables what browses once browsing failed.
  virtual void DisableBrowsing() = 0;
  virtual LeafFilters Filters() const { return {}; }

  // The connection and its browse interface; false after the message of the failure.
  bool ConnectBrowser();
  void ReleaseConnection();
  // The space's organisation, then its root; with the wait cursor.
  void OpenSpace();
  // Runs a browse operation: its false result, an exception or no browse interface is the
  // browse error.
  template <typename Operation>
  void Browsing(Operation operation);
  // The root: a branch named by the channel's ProgID, selected, at the top of the server's
  // space.
  bool FillRoot();
  // The server's browse position moved to the top, then down to `item`; false on a failure.
  bool BrowseTo(HTREEITEM item);
  // The names of the item and its ancestors, root first.
  std::vector<std::u16string> PathOf(HTREEITEM item);
  HTREEITEM Insert(HTREEITEM parent, std::u16string name, bool leaf);
  void DeleteChildren(HTREEITEM item);
  void DeleteAllNodes();
  void OnBrowseError();
  bool IsHierarchical() const { return m_organisation == OPC_NS_HIERARCHIAL; }

  const ChannelSettings m_channel;
  const std::u16string m_serverNode;
  ConnectionCore m_connection;
  IOPCBrowseServerAddressSpace* m_browse = nullptr;  // the connection's, while browsing works

 private:
  // The child that stands for a branch's children until they are listed.
  void AddPlaceholder(HTREEITEM branch);
  void OnExpanding(NMHDR* header);
  void OnExpanded(NMHDR* header);
  // Lists the branches and leaves below `item`, in the order of their names; false on a
  // failing call.
  bool ListChildren(HTREEITEM item);

  OPCNAMESPACETYPE m_organisation = OPC_NS_HIERARCHIAL;
  bool m_browseFailed = false;
  CImageList m_images;
  std::map<const Node*, std::unique_ptr<Node>> m_nodes;
};

class COpcWatchdogItemDlg final : public COpcItemBrowserDlg {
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
  CTreeCtrl& BrowseTree() override { return m_tree; }
  HTREEITEM InsertNodeItem(HTREEITEM parent, Node& node) override;
  Node* NodeOf(HTREEITEM item) const override;
  void DisableBrowsing() override;

 private:
  void ResolveItemId();

  CTreeCtrl m_tree;
};

class COpcImportItemsDlg final : public COpcItemBrowserDlg {
 public:
  COpcImportItemsDlg(const ChannelSettings& channel, const DeviceSettings& device, CWnd* parent = nullptr);
  ~COpcImportItemsDlg() override;

  BOOL OnInitDialog() override;

  // After OK: the chosen items, sorted by item ID (each once, whatever its case), validated
  // or not as the server answered.
  const std::vector<ImportItem>& Items() const { return m_items; }

 protected:
  void OnOK() override;
  void OnDestroy() override;
  CTreeCtrl& BrowseTree() override { return m_tree; }
  HTREEITEM InsertNodeItem(HTREEITEM parent, Node& node) override;
  Node* NodeOf(HTREEITEM item) const override;
  void DisableBrowsing() override;
  LeafFilters Filters() const override { return m_filters; }

 private:
  // The connection, then the validation group and its item management.
  bool ConnectServer();
  void Disconnect();
  void OnDisplayInfo(NMHDR* header);
  void OnCurrentItemChanged(NMHDR* header);
  void OnFilterChanged();
  bool AddSelectedItems();
  bool AddBranch();
  // Adds the leaves at the server's position, then walks its branches; `path` names the
  // position, root first.
  bool AddBranchItems(std::vector<std::u16string>& path, int depth);
  void AddImportItem(const std::u16string& browseName, const std::u16string& itemId, const std::u16string& groupPath);
  void RemoveSelectedItems();
  void SelectFirstLine();
  void OnListDisplayInfo(NMHDR* header);
  void ValidateImportList();

  const DeviceSettings m_device;
  std::shared_ptr<OpcGroup> m_group;
  bool m_groupAdded = false;
  IOPCItemMgt* m_itemMgt = nullptr;  // the group's
  LeafFilters m_filters;
  kit::pages::CBrowseTreeCtrl m_tree;
  CListCtrl m_list;
  CComboBox m_typeList;
  CComboBox m_accessList;
  CImageList m_listImages;
  std::vector<ImportItem> m_items;
};

}  // namespace nx::opclink::pages
