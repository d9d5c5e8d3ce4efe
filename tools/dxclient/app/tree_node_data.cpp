/*
 * Builds and fills the client's trees: InsertNode creates the data object of an item, hands it to
 * the owning list and stores its pointer as the item's data, from where NodeOf gets it back.
 * EnumerateNetworkNodes walks one level of the Windows network and reports what it finds through a
 * callback, with entries that live only in its own buffer. SetNetworkResource therefore copies
 * such an entry with its texts, and the copy can later serve as the starting point for the level
 * below. Accessors lock the node for a single field, so two calls in a row are not one atomic
 * step.
 */
#include "tools/dxclient/app/tree_node_data.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "platform/ui/resource_module.h"
#include "platform/ui/tree_view_messages.h"

namespace nx::dxclient {
namespace {

// Locks the node's own lock for a scope.
class NodeLock {
 public:
  explicit NodeLock(CTableObj& node) : m_node(node) { m_node.Lock(); }
  ~NodeLock() { m_node.Unlock(); }
  // Not copyable, because a second guard would unlock the same node twice.
  NodeLock(const NodeLock&) = delete;
  NodeLock& operator=(const NodeLock&) = delete;

 private:
  CTableObj& m_node;
};

// NETRESOURCEW wants writable pointers. The result points into `text`, so that string must neither
// move nor change while the pointer is in use.
LPWSTR Text(std::u16string& text) { return text.data(); }
// A null text becomes an empty one, so the pointers in a copied record are never null even where
// the source's were.
std::u16string Copy(LPCWSTR text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

}  // namespace

CTreeNodeData::CTreeNodeData() : CTableObj(0, false, 0) {
  // The node's own address names it: unique while it lives, whatever the pointer's width.
  char name[2 * sizeof(std::uintptr_t) + 1];
  // Two hex digits per pointer byte plus the terminator always fit: 17 characters for an 8-byte
  // pointer. Short addresses are padded to eight digits, so 0x1A2B3C gives "001A2B3C".
  std::snprintf(name, sizeof(name), "%08" PRIXPTR, reinterpret_cast<std::uintptr_t>(this));
  SetName(CString(name));
}

CString CTreeNodeData::GetPath() {
  NodeLock lock(*this);
  // The returned copy is made before the guard's destructor unlocks, so the caller gets a string
  // no other thread is halfway through replacing.
  return m_path;
}
void CTreeNodeData::SetPath(const CString& path) {
  NodeLock lock(*this);
  m_path = path;
}
CString CTreeNodeData::GetItemId() {
  NodeLock lock(*this);
  return m_itemId;
}
void CTreeNodeData::SetItemId(const CString& itemId) {
  NodeLock lock(*this);
  m_itemId = itemId;
}
CString CTreeNodeData::GetDisplayName() {
  NodeLock lock(*this);
  return m_displayName;
}
void CTreeNodeData::SetDisplayName(const CString& name) {
  NodeLock lock(*this);
  m_displayName = name;
}
CTableObj* CTreeNodeData::GetObject() {
  NodeLock lock(*this);
  // The lock covers the pointer only, not the object behind it, which this class neither copies
  // nor deletes here.
  return m_object;
}
void CTreeNodeData::SetObject(CTableObj* object) {
  NodeLock lock(*this);
  m_object = object;
}
int CTreeNodeData::GetKind() {
  NodeLock lock(*this);
  return m_kind;
}
void CTreeNodeData::SetKind(int kind) {
  NodeLock lock(*this);
  m_kind = kind;
}
bool CTreeNodeData::IsFilled() {
  NodeLock lock(*this);
  return m_filled;
}
void CTreeNodeData::SetFilled(bool filled) {
  NodeLock lock(*this);
  m_filled = filled;
}

void CTreeNodeData::SetNetworkResource(const NETRESOURCEW* resource) {
  NodeLock lock(*this);
  // The old copy goes first, so pointers from an earlier GetNetworkResource end here, and
  // `resource` must not be this node's own record.
  m_resource.reset();
  if (resource == nullptr) return;
  // Built in place and then filled, because the record will point into the strings beside it.
  // Moving the copy afterwards could leave those pointers behind, as short strings keep their
  // characters inside the object.
  ResourceCopy& copy = m_resource.emplace();
  copy.localName = Copy(resource->lpLocalName);
  copy.remoteName = Copy(resource->lpRemoteName);
  copy.comment = Copy(resource->lpComment);
  copy.provider = Copy(resource->lpProvider);
  // Comes after all four texts are assigned, since an assignment may reallocate and would
  // invalidate a pointer taken earlier.
  copy.record = {resource->dwScope,    resource->dwType,      resource->dwDisplayType, resource->dwUsage,
                 Text(copy.localName), Text(copy.remoteName), Text(copy.comment),      Text(copy.provider)};
}

const NETRESOURCEW* CTreeNodeData::GetNetworkResource() {
  NodeLock lock(*this);
  return m_resource ? &m_resource->record : nullptr;
}

HTREEITEM InsertNode(CTreeCtrl& tree, CTreeNodeDataList& nodes, HTREEITEM parent, const CString& displayName,
                     const CString& itemId, int kind, bool withPlaceholder, const NETRESOURCEW* resource) {
  auto* node = new CTreeNodeData();
  node->SetDisplayName(displayName);
  node->SetItemId(itemId);
  node->SetKind(kind);
  if (resource != nullptr) node->SetNetworkResource(resource);
  HTREEITEM item = tree.InsertItem(displayName, kind, kind, parent != nullptr ? parent : TVI_ROOT, TVI_LAST);
  // Add runs only if the tree took the item. Whichever of the two refuses, the node is still owned
  // here, so the item is removed, if there is one, and the node deleted.
  if (item == nullptr || nodes.Add(node) < 0) {
    if (item != nullptr) tree.DeleteItem(item);
    delete node;
    return nullptr;
  }
  tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(node));
  // The placeholder gets no item data, which is why NodeOf returns null for it.
  if (withPlaceholder) tree.InsertItem(u"", item);
  return item;
}

CTreeNodeData* NodeOf(const CTreeCtrl& tree, HTREEITEM item) {
  return item != nullptr ? reinterpret_cast<CTreeNodeData*>(tree.GetItemData(item)) : nullptr;
}

void EnumerateNetworkNodes(const NETRESOURCEW* below, const CString& unnamedProvider,
                           const std::function<void(const NetworkNode& node)>& found) {
  constexpr DWORD kBufferBytes = 16384;
  HANDLE enumeration = nullptr;
  if (WNetOpenEnumW(RESOURCE_GLOBALNET, RESOURCETYPE_ANY, 0, below, &enumeration) != NO_ERROR) return;
  std::vector<BYTE> buffer(kBufferBytes);
  for (;;) {
    // The buffer is reused for each batch, so entries passed to `found` are valid only during that
    // call; a callback that wants to keep one must copy it.
    std::fill(buffer.begin(), buffer.end(), BYTE{0});
    // Asks for as many entries as fit. Count and size are set anew each round because the call
    // overwrites both.
    DWORD count = 0xFFFFFFFF;
    DWORD size = kBufferBytes;
    // The normal end of the list is also a code other than NO_ERROR, so it leaves the loop the
    // same way as a failure, and the handle is closed in both cases.
    if (WNetEnumResourceW(enumeration, &count, buffer.data(), &size) != NO_ERROR) break;
    const auto* entries = reinterpret_cast<const NETRESOURCEW*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
      const NETRESOURCEW& entry = entries[i];
      const std::u16string remote = entry.lpRemoteName != nullptr ? entry.lpRemoteName : u"";
      const bool container = (entry.dwUsage & RESOURCEUSAGE_CONTAINER) != 0;
      if (container && entry.dwDisplayType == RESOURCEDISPLAYTYPE_DOMAIN) {
        found({kNodeDomain, remote.c_str(), &entry});
      } else if (container && entry.dwDisplayType == RESOURCEDISPLAYTYPE_NETWORK) {
        CString name = remote.c_str();
        if (name.IsEmpty() && entry.lpComment != nullptr) name = entry.lpComment;
        if (name.IsEmpty()) name = unnamedProvider;
        found({kNodeNetworkProvider, name, &entry});
      }
      if (entry.dwDisplayType == RESOURCEDISPLAYTYPE_SERVER) {
        const std::size_t slash = remote.rfind(u'\\');
        // For "\\host7" the last backslash is at index 1, so the name is "host7"; a name without a
        // backslash is used whole.
        found({kNodeNetworkComputer, remote.substr(slash == std::u16string::npos ? 0 : slash + 1).c_str(), nullptr});
      }
    }
  }
  WNetCloseEnum(enumeration);
}

void SetNodeImages(CTreeCtrl& tree, CImageList& images, HMODULE textModule, UINT bitmapId) {
  constexpr int kImageSize = 16;
  constexpr int kImageGrowth = 4;
  constexpr COLORREF kImageMask = RGB(255, 0, 255);
  nx::ui::ScopedResourceModule texts(reinterpret_cast<HINSTANCE>(textModule));
  // The tree only refers to the image list, so `images` must outlive its use by the tree.
  if (images.Create(bitmapId, kImageSize, kImageGrowth, kImageMask)) tree.SetImageList(&images, TVSIL_NORMAL);
}

// Asks for the first child again after each deletion, because a deleted item's handle cannot be
// used to reach its sibling.
void DeleteChildren(CTreeCtrl& tree, HTREEITEM item) {
  while (HTREEITEM child = tree.GetChildItem(item)) tree.DeleteItem(child);
}

}  // namespace nx::dxclient
