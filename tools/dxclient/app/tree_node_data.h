// CTreeNodeData: what a node of the client's trees stands for (its kind, texts, record and
// whether its children were filled), kept as the tree item's data; and the list each tree
// owns, which deletes its nodes. Every field is read and written under the node's lock.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/tables/table.h"
#include "common/tables/table_obj.h"
#include "platform/mfc/cstring.h"
#include "platform/ui/image_list.h"
#include "platform/ui/tree_ctrl.h"
#include "platform/win/network.h"

namespace nx::dxclient {

enum NodeKind : int {
  kNodeLocalComputer = 0,
  kNodeWholeNetwork = 1,
  kNodeNetworkProvider = 2,
  kNodeDomain = 3,
  kNodeNetworkComputer = 4,
  kNodeOpcServer = 5,
};

class CTreeNodeData final : public CTableObj {
 public:
  CTreeNodeData();

  CString GetPath();
  void SetPath(const CString& path);
  CString GetItemId();
  void SetItemId(const CString& itemId);
  CString GetDisplayName();
  void SetDisplayName(const CString& name);
  CTableObj* GetObject();
  void SetObject(CTableObj* object);
  int GetKind();
  void SetKind(int kind);
  bool IsFilled();
  void SetFilled(bool filled);
  // A copy of the resource (its texts copied too); null clears it.
  void SetNetworkResource(const NETRESOURCEW* resource);
  // The copy as a resource record, valid while the node keeps it; null when it has none.
  const NETRESOURCEW* GetNetworkResource();

 private:
  struct ResourceCopy {
    NETRESOURCEW record;  // zeroed: the copy is value-initialised
    std::u16string localName, remoteName, comment, provider;
  };

  CString m_path;
  CString m_itemId;
  CString m_displayName;
  CTableObj* m_object = nullptr;
  int m_kind = kNodeLocalComputer;
  bool m_filled = false;
  std::optional<ResourceCopy> m_resource;
};

class CTreeNodeDataList final : public CTable {
 public:
  static constexpr int kGrowthStep = 64;
  CTreeNodeDataList() : CTable(0, false, kGrowthStep) {}
  CTableObj* CreateRecord() override { return new CTreeNodeData(); }
};

// Inserts a node at the end of `parent`'s children, the kind as its image, with an empty
// placeholder child when asked (so that it can be expanded); null, and no node, when the tree
// refuses the item.
HTREEITEM InsertNode(CTreeCtrl& tree, CTreeNodeDataList& nodes, HTREEITEM parent, const CString& displayName,
                     const CString& itemId, int kind, bool withPlaceholder, const NETRESOURCEW* resource = nullptr);

// The node of a tree item; null for a placeholder or no item.
CTreeNodeData* NodeOf(const CTreeCtrl& tree, HTREEITEM item);

// The network below `below` (null: its top) as nodes: domains (kind 3) and providers (kind 2,
// named by the remote name, else the comment, else `unnamedProvider`), each with its entry
// for its own children; computers (kind 4) named by the part of the remote name after its
// last backslash, without an entry. Errors end the enumeration quietly.
struct NetworkNode {
  int kind;
  CString name;
  const NETRESOURCEW* resource;
};
void EnumerateNetworkNodes(const NETRESOURCEW* below, const CString& unnamedProvider,
                           const std::function<void(const NetworkNode& node)>& found);

// Gives the tree its node images: bitmap `bitmapId` of the text module, 16-pixel images (one
// per node kind), magenta left out. The tree shows no images when the module lacks the bitmap.
void SetNodeImages(CTreeCtrl& tree, CImageList& images, HMODULE textModule, UINT bitmapId);

// Deletes every child item of `item` (their nodes stay in the list until it goes).
void DeleteChildren(CTreeCtrl& tree, HTREEITEM item);

}  // namespace nx::dxclient
