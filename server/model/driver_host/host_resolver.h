// The server's host-name resolver: drivers reach it through fnResolveHostByName. It loads
// the resolver module ("resolver.dll" in the program folder), keeps a pool of the module's
// query objects and caches each host's answer for "TTL Cache (sec)" seconds.
//
// Lookups of different hosts run side by side, one query object each: the lock guards the
// cache and the pool and is never held while the module resolves. A caller that finds no
// free query within its time-out gets -1.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/contract/resolver_api.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"
#include "server/model/driver_host/library_holder.h"

class CHostResolver {
 public:
  // Most query objects when the ini file does not say ("ResolverInterface",
  // "QueryPoolSizeLimit").
  static constexpr int kDefaultQueryPoolSizeLimit = 20;

  // Loads the module, binds its entry points and makes the first query object. Throws the
  // int -1 when the module or an entry point is missing, the pool limit is below 1 or the
  // first query cannot be made.
  CHostResolver();
  // Waits for lookups in progress, closes every query object, destroys the cached answers
  // and releases the module.
  ~CHostResolver();
  CHostResolver(const CHostResolver&) = delete;
  CHostResolver& operator=(const CHostResolver&) = delete;

  // 0 with every IPv4 address of the answer (network byte order) appended to `addresses`;
  // the module's error when it failed; -1 when no query object was free within the
  // time-out or the host name is missing.
  int ResolveHostByName(DWORD value1, const GUID& id, const WCHAR* hostName, DWORD value7, DWORD timeoutMs,
                        std::vector<DWORD>* addresses);

  int GetQueryPoolSizeLimit() const { return m_poolLimit; }
  // Query objects made so far.
  int GetQueryCount() const;

 private:
  struct CacheEntry {
    IHostQueryResult* result = nullptr;
    ULONGLONG storedAt = 0;  // FILETIME ticks
  };

  // Counts a caller inside ResolveHostByName, so that destruction waits for it. Made and
  // destroyed under the lock.
  class CallInProgress {
   public:
    explicit CallInProgress(CHostResolver& resolver) : m_resolver(resolver) { ++m_resolver.m_callsInProgress; }
    ~CallInProgress() {
      if (--m_resolver.m_callsInProgress == 0) m_resolver.m_poolChanged.notify_all();
    }
    CallInProgress(const CallInProgress&) = delete;
    CallInProgress& operator=(const CallInProgress&) = delete;

   private:
    CHostResolver& m_resolver;
  };

  bool IsFresh(const CacheEntry& entry) const;
  // Makes a query object when none is idle and the pool may grow.
  void GrowPoolIfIdleEmpty();
  void StoreAnswer(const std::u16string& host, IHostQueryResult* result);

  CDynamicLibrary m_library;
  CreateHostQueryEntry m_createQuery = nullptr;
  ResolveHostByNameEntry m_resolve = nullptr;
  CloseHostQueryEntry m_closeQueries = nullptr;
  int m_poolLimit = kDefaultQueryPoolSizeLimit;

  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kHostResolver};
  std::condition_variable_any m_poolChanged;
  std::vector<ULONG_PTR> m_allQueries;
  std::deque<ULONG_PTR> m_idleQueries;
  int m_callsInProgress = 0;
  bool m_closing = false;
  std::unordered_map<std::u16string, CacheEntry> m_cache;
};
