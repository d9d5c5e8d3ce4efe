#include "wrappers/resolver/host_query.h"

#include <cstring>

namespace nx::resolver {
namespace {

constexpr WORD kAddressFamilyIPv4 = 2;

// The address as it sits in a socket address: its bytes a.b.c.d in that order.
DWORD NetworkOrder(std::uint32_t hostOrder) {
  const BYTE bytes[4] = {static_cast<BYTE>(hostOrder >> 24), static_cast<BYTE>(hostOrder >> 16),
                         static_cast<BYTE>(hostOrder >> 8), static_cast<BYTE>(hostOrder)};
  DWORD value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

ULONG_PTR QueryRegistry::Open() {
  std::lock_guard lock(m_lock);
  const ULONG_PTR query = m_next++;
  m_open.insert(query);
  return query;
}

bool QueryRegistry::IsOpen(ULONG_PTR query) const {
  std::lock_guard lock(m_lock);
  return m_open.count(query) != 0;
}

void QueryRegistry::Close(ULONG_PTR query) {
  std::lock_guard lock(m_lock);
  m_open.erase(query);
}

QueryRegistry& Queries() {
  static QueryRegistry registry;
  return registry;
}

HostAnswer::HostAnswer(const std::vector<std::uint32_t>& addresses) {
  m_addresses.reserve(addresses.size());
  for (std::uint32_t address : addresses) {
    ResolverSocketAddress socketAddress;
    socketAddress.family = kAddressFamilyIPv4;
    socketAddress.address = NetworkOrder(address);
    m_addresses.push_back(socketAddress);
  }
  // The items point into m_addresses, which no longer changes.
  for (const ResolverSocketAddress& socketAddress : m_addresses) m_items.push_back(ResolverAddressItem{&socketAddress});
}

void HostAnswer::Destroy(int flags) {
  if (flags == 1) delete this;
}

int HostAnswer::GetAddressCount(int record) { return record == 0 ? static_cast<int>(m_items.size()) : 0; }

const ResolverAddressItem* HostAnswer::GetAddressItem(int record, int index) {
  if (record != 0 || index < 0 || index >= static_cast<int>(m_items.size())) return nullptr;
  return &m_items[static_cast<std::size_t>(index)];
}

}  // namespace nx::resolver
