#include "server/model/driver_host/host_resolver.h"

#include <chrono>

#include "platform/paths/paths.h"
#include "platform/registry/profile.h"
#include "platform/win/clock.h"
#include "server/model/driver_host/runtime_services.h"

namespace {

constexpr ULONGLONG kFileTimeTicksPerSecond = 10'000'000;

// Every address of the answer that has its item and its address structure.
void AppendAddresses(IHostQueryResult* result, std::vector<DWORD>* addresses) {
  if (result == nullptr || addresses == nullptr) return;
  const int records = result->GetRecordCount();
  for (int record = 0; record < records; ++record) {
    const int count = result->GetAddressCount(record);
    for (int index = 0; index < count; ++index) {
      const ResolverAddressItem* item = result->GetAddressItem(record, index);
      if (item != nullptr && item->address != nullptr) addresses->push_back(item->address->address);
    }
  }
}

void DestroyResult(IHostQueryResult* result) {
  if (result != nullptr) result->Destroy(1);
}

}  // namespace

CHostResolver::CHostResolver() {
  const CString profile = nx::model::host::App().GetProfilePath();
  m_poolLimit = static_cast<int>(
      GetPrivateProfileInt(u"ResolverInterface", u"QueryPoolSizeLimit", kDefaultQueryPoolSizeLimit, profile));

  const std::u16string path = nx::paths::ProgramFolder() + u"resolver.dll";
  if (!m_library.Load(path.c_str()) || !m_library.GetProc(kCreateHostQueryExport, &m_createQuery) ||
      !m_library.GetProc(kResolveHostByNameExport, &m_resolve) ||
      !m_library.GetProc(kCloseHostQueryExport, &m_closeQueries) || m_poolLimit < 1) {
    throw -1;
  }
  const ULONG_PTR first = m_createQuery();
  if (first == 0) throw -1;
  m_allQueries.push_back(first);
  m_idleQueries.push_back(first);
}

CHostResolver::~CHostResolver() {
  std::unique_lock lock(m_lock);
  m_closing = true;
  m_poolChanged.notify_all();
  m_poolChanged.wait(lock, [this] { return m_callsInProgress == 0; });
  m_closeQueries(static_cast<int>(m_allQueries.size()), m_allQueries.data(), -1);
  m_allQueries.clear();
  m_idleQueries.clear();
  for (auto& [host, entry] : m_cache) DestroyResult(entry.result);
  m_cache.clear();
}

int CHostResolver::GetQueryCount() const {
  std::lock_guard lock(m_lock);
  return static_cast<int>(m_allQueries.size());
}

bool CHostResolver::IsFresh(const CacheEntry& entry) const {
  const ULONGLONG now = nx::win::WallClockNow();
  if (now < entry.storedAt) return false;
  const ULONGLONG ageSeconds = (now - entry.storedAt) / kFileTimeTicksPerSecond;
  return ageSeconds < nx::model::host::ServerSettings().GetResolverCacheSeconds();
}

void CHostResolver::GrowPoolIfIdleEmpty() {
  if (!m_idleQueries.empty() || static_cast<int>(m_allQueries.size()) >= m_poolLimit) return;
  const ULONG_PTR query = m_createQuery();
  if (query == 0) return;
  m_allQueries.push_back(query);
  m_idleQueries.push_back(query);
}

void CHostResolver::StoreAnswer(const std::u16string& host, IHostQueryResult* result) {
  CacheEntry& entry = m_cache[host];
  DestroyResult(entry.result);
  entry = CacheEntry{result, nx::win::WallClockNow()};
}

int CHostResolver::ResolveHostByName(DWORD value1, const GUID& id, const WCHAR* hostName, DWORD value7, DWORD timeoutMs,
                                     std::vector<DWORD>* addresses) {
  if (hostName == nullptr) return -1;
  const std::u16string host(hostName);

  std::unique_lock lock(m_lock);
  if (m_closing) return -1;
  const CallInProgress call(*this);
  if (auto cached = m_cache.find(host); cached != m_cache.end() && IsFresh(cached->second)) {
    AppendAddresses(cached->second.result, addresses);
    return 0;
  }

  GrowPoolIfIdleEmpty();
  const bool acquired = m_poolChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                               [this] { return !m_idleQueries.empty() || m_closing; });
  if (!acquired || m_closing) return -1;
  const ULONG_PTR query = m_idleQueries.front();
  m_idleQueries.pop_front();

  lock.unlock();
  IHostQueryResult* result = nullptr;
  const int status = m_resolve(query, value1, id, hostName, value7, timeoutMs, &result);
  lock.lock();

  StoreAnswer(host, result);
  m_idleQueries.push_back(query);
  m_poolChanged.notify_all();
  if (status == 0) AppendAddresses(result, addresses);
  return status;
}
