// The item IDs of the target tags that DX connections write: one ID belongs to at most one
// connection.
#pragma once

#include <set>

#include "platform/mfc/cstring.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::dx {

class TargetRegistry {
 public:
  void Register(const CString& itemId);
  void Unregister(const CString& itemId);
  bool Contains(const CString& itemId) const;

 private:
  struct NoCaseLess {
    bool operator()(const CString& a, const CString& b) const { return a.CompareNoCase(b) < 0; }
  };

  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDxRecord};
  std::set<CString, NoCaseLess> m_ids;
};

}  // namespace nx::dx
