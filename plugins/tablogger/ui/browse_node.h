// The item browser's tree nodes: one per tree item, a branch (the root too), an item or an
// error line, with what a receiver of the browser's choice needs (access path, item ID and
// data type). The registry owns the nodes and knows each by a key of pointer width, its
// address: drag data and messages name nodes by key, and a key the registry does not hold
// (a node deleted meanwhile, or a value that is no node at all) finds nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "common/tables/table_obj.h"
#include "platform/mfc/cstring.h"

namespace nx::tablogger {

using BrowseNodeKey = std::uintptr_t;

class CBrowseNode final : public CTableObj {
 public:
  static constexpr short kRecordType = 11;
  enum Kind : int { kBranch = 0, kItem = 1, kError = 2 };

  // `idText`, when given: "<item ID>\n<data type in decimal>" for an item, the item ID alone
  // (no data type) otherwise.
  CBrowseNode(const WCHAR* name, Kind kind, const WCHAR* idText = nullptr);

  BrowseNodeKey Key() const { return reinterpret_cast<BrowseNodeKey>(this); }
  bool HasDataType() const { return !m_noDataType; }

  CString m_name;
  CString m_accessPath;
  CString m_itemId;
  int m_dataType = 0;
  bool m_noDataType = false;
  Kind m_kind;
  bool m_populated = false;
};

class CBrowseNodeRegistry {
 public:
  // Takes the node over; its key.
  BrowseNodeKey Add(std::unique_ptr<CBrowseNode> node);
  // The node of the key, or null.
  CBrowseNode* Find(BrowseNodeKey key) const;
  // Destroys the node of the key; false when there is none.
  bool Remove(BrowseNodeKey key);
  void Clear() { m_nodes.clear(); }
  size_t Count() const { return m_nodes.size(); }

 private:
  std::map<BrowseNodeKey, std::unique_ptr<CBrowseNode>> m_nodes;
};

}  // namespace nx::tablogger
