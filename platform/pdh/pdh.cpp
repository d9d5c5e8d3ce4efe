#include "platform/pdh/pdh.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/pdh/counter_path.h"
#include "platform/pdh/proc_counters.h"
#include "platform/sync/handle_table.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/text/compare.h"
#include "platform/win/computer_name.h"

namespace {

using nx::pdh::CounterSpec;
using nx::pdh::RawSample;

struct Counter {
  CounterSpec spec;
  std::uintptr_t query = 0;
  // The last two samples, the newer second; `samples` says how many were taken (up to 2).
  RawSample older{};
  RawSample newer{};
  int samples = 0;
  bool lost = false;  // the last sample found the instance gone
};

struct Query {
  // Guards the counter list and the counters' samples.
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kPlatformObject};
  std::vector<std::uintptr_t> counters;
};

// Objects of the library rather than of the process: a program that loads the library with a
// module and unloads it again (a driver's) gets their memory back. Every query's user has
// closed it before then.
nx::sync::HandleTable<Query>& Queries() {
  static nx::sync::HandleTable<Query> table;
  return table;
}

nx::sync::HandleTable<Counter>& Counters() {
  static nx::sync::HandleTable<Counter> table;
  return table;
}

std::uintptr_t Number(HANDLE handle) { return reinterpret_cast<std::uintptr_t>(handle); }
HANDLE Handle(std::uintptr_t number) { return reinterpret_cast<HANDLE>(number); }

bool IsLocalMachine(std::u16string_view machine) {
  if (machine.empty()) return true;
  if (nx::text::CompareNoCase(machine, u"localhost") == 0) return true;
  const std::u16string host = nx::win::ComputerName();
  return !host.empty() && nx::text::CompareNoCase(host, machine) == 0;
}

LONG NearestLong(double value) {
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<LONG>(value);
}

LONGLONG NearestLarge(double value) {
  if (value >= 9.2233720368547748e18) return 0x7FFFFFFFFFFFFFFFLL;
  if (value <= -9.2233720368547748e18) return -0x7FFFFFFFFFFFFFFFLL - 1;
  return static_cast<LONGLONG>(value);
}

}  // namespace

PDH_STATUS PdhOpenQueryW(LPCWSTR dataSource, DWORD_PTR, PDH_HQUERY* query) {
  if (query == nullptr || dataSource != nullptr) return PDH_INVALID_ARGUMENT;
  const std::uintptr_t number = Queries().Add(std::make_shared<Query>());
  if (number == 0) return PDH_INVALID_HANDLE;
  *query = Handle(number);
  return PDH_CSTATUS_VALID_DATA;
}

PDH_STATUS PdhCloseQuery(PDH_HQUERY query) {
  const auto closed = Queries().Remove(Number(query));
  if (!closed) return PDH_INVALID_HANDLE;
  std::lock_guard lock(closed->mutex);
  for (const std::uintptr_t counter : closed->counters) Counters().Remove(counter);
  return PDH_CSTATUS_VALID_DATA;
}

PDH_STATUS PdhAddCounterW(PDH_HQUERY query, LPCWSTR path, DWORD_PTR, PDH_HCOUNTER* counter) {
  if (path == nullptr || counter == nullptr) return PDH_INVALID_ARGUMENT;
  const auto owner = Queries().Find(Number(query));
  if (!owner) return PDH_INVALID_HANDLE;
  const auto parsed = nx::pdh::ParseCounterPath(path);
  if (!parsed) return PDH_CSTATUS_BAD_COUNTERNAME;
  if (!IsLocalMachine(parsed->machine)) return PDH_CSTATUS_NO_MACHINE;
  const nx::pdh::Resolved resolved = nx::pdh::ResolveCounter(*parsed);
  if (resolved.status != PDH_CSTATUS_VALID_DATA) return resolved.status;
  std::lock_guard lock(owner->mutex);
  const std::uintptr_t number =
      Counters().Add(std::make_shared<Counter>(Counter{.spec = resolved.spec, .query = Number(query)}));
  if (number == 0) return PDH_INVALID_HANDLE;
  owner->counters.push_back(number);
  *counter = Handle(number);
  return PDH_CSTATUS_VALID_DATA;
}

PDH_STATUS PdhRemoveCounter(PDH_HCOUNTER counter) {
  const auto found = Counters().Find(Number(counter));
  if (!found) return PDH_INVALID_HANDLE;
  const auto owner = Queries().Find(found->query);
  if (owner) {
    std::lock_guard lock(owner->mutex);
    std::erase(owner->counters, Number(counter));
  }
  Counters().Remove(Number(counter));
  return PDH_CSTATUS_VALID_DATA;
}

PDH_STATUS PdhCollectQueryData(PDH_HQUERY query) {
  const auto owner = Queries().Find(Number(query));
  if (!owner) return PDH_INVALID_HANDLE;
  std::lock_guard lock(owner->mutex);
  if (owner->counters.empty()) return PDH_NO_DATA;
  for (const std::uintptr_t number : owner->counters) {
    const auto counter = Counters().Find(number);
    if (!counter) continue;
    const auto sample = nx::pdh::SampleCounter(counter->spec);
    counter->lost = !sample;
    if (!sample) continue;
    counter->older = counter->newer;
    counter->newer = *sample;
    if (counter->samples < 2) ++counter->samples;
  }
  return PDH_CSTATUS_VALID_DATA;
}

PDH_STATUS PdhGetFormattedCounterValue(PDH_HCOUNTER counter, DWORD format, DWORD* type, PDH_FMT_COUNTERVALUE* value) {
  if (value == nullptr) return PDH_INVALID_ARGUMENT;
  const auto found = Counters().Find(Number(counter));
  if (!found) return PDH_INVALID_HANDLE;
  const auto owner = Queries().Find(found->query);
  if (!owner) return PDH_INVALID_HANDLE;
  std::lock_guard lock(owner->mutex);
  if (type != nullptr) *type = 0;
  value->largeValue = 0;
  if (found->lost) {
    value->CStatus = static_cast<DWORD>(PDH_CSTATUS_NO_INSTANCE);
    return PDH_INVALID_DATA;
  }
  const int needed = found->spec.IsRate() ? 2 : 1;
  const auto result =
      found->samples < needed ? std::nullopt : nx::pdh::CounterValue(found->spec, found->older, found->newer);
  if (!result) {
    value->CStatus = static_cast<DWORD>(PDH_CSTATUS_INVALID_DATA);
    return PDH_INVALID_DATA;
  }
  if ((format & PDH_FMT_LONG) != 0) {
    value->longValue = NearestLong(*result);
  } else if ((format & PDH_FMT_LARGE) != 0) {
    value->largeValue = NearestLarge(*result);
  } else if ((format & PDH_FMT_DOUBLE) != 0) {
    value->doubleValue = *result;
  } else {
    value->CStatus = static_cast<DWORD>(PDH_INVALID_ARGUMENT);
    return PDH_INVALID_ARGUMENT;
  }
  value->CStatus = static_cast<DWORD>(PDH_CSTATUS_VALID_DATA);
  return PDH_CSTATUS_VALID_DATA;
}

namespace nx::pdh {

ScopedProcRoot::ScopedProcRoot(const char* root) { SetProcRoot(root); }
ScopedProcRoot::~ScopedProcRoot() { SetProcRoot("/proc"); }

}  // namespace nx::pdh
