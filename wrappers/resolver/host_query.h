// The resolver module's objects: its query handles and its answers.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

#include "common/contract/resolver_api.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

namespace nx::resolver {

// The open query handles: numbers handed out once, so that a closed or made-up handle is
// refused rather than followed.
class QueryRegistry {
 public:
  ULONG_PTR Open();
  bool IsOpen(ULONG_PTR query) const;
  void Close(ULONG_PTR query);

 private:
  // A leaf: drivers ask the resolver under their own locks.
  mutable sync::OrderedMutex m_lock{sync::LockLevel::kDriverLeaf};
  std::set<ULONG_PTR> m_open;
  ULONG_PTR m_next = 1;
};

QueryRegistry& Queries();

// One answer: a single record holding every IPv4 address found.
class HostAnswer final : public IHostQueryResult {
 public:
  // Addresses in host byte order, as the platform's look-up gives them.
  explicit HostAnswer(const std::vector<std::uint32_t>& addresses);

  void Destroy(int flags) override;
  int GetRecordCount() override { return 1; }
  int GetAddressCount(int record) override;
  const ResolverAddressItem* GetAddressItem(int record, int index) override;

 private:
  ~HostAnswer() = default;

  std::vector<ResolverSocketAddress> m_addresses;
  std::vector<ResolverAddressItem> m_items;
};

}  // namespace nx::resolver
