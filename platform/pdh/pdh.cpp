/*
 * Keeps queries and counters in two handle tables and turns samples into formatted values. A query
 * lists its counters by number and a counter names its query by number, so neither keeps the other
 * alive and each use looks the number up again. The usual path is open, add, collect and format,
 * with a second collect before a rate has a value. The query's lock guards its counter list and
 * its counters' samples. The browse calls need no query and share one way of filling a caller's
 * buffer.
 */
#include "platform/pdh/pdh.h"

#include <algorithm>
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
  std::u16string path;
  // The owning query's handle number; once that query is closed the lookup fails and no value is
  // given.
  std::uintptr_t query = 0;
  // The last two samples, the newer second; `samples` says how many were taken (up to 2).
  RawSample older{};
  RawSample newer{};
  // Tells a real sample from the zeroed ones a new counter starts with.
  int samples = 0;
  bool lost = false;  // the last sample found the instance gone
};

struct Query {
  // Guards the counter list and the counters' samples.
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kPlatformObject};
  // Handle numbers in the order added, which is also the order of sampling.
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
  // An unknown host name is empty and must not count as a match.
  return !host.empty() && nx::text::CompareNoCase(host, machine) == 0;
}

LONG NearestLong(double value) {
  // The limits are tested before the cast, because converting a double that is out of range is
  // undefined. Within range the cast drops the fraction: 2.9 gives 2.
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<LONG>(value);
}

LONGLONG NearestLarge(double value) {
  // This double is 2^63, one more than the largest LONGLONG, which a double can't hold exactly;
  // hence >= and not >.
  if (value >= 9.2233720368547748e18) return 0x7FFFFFFFFFFFFFFFLL;
  if (value <= -9.2233720368547748e18) return -0x7FFFFFFFFFFFFFFFLL - 1;
  return static_cast<LONGLONG>(value);
}

}  // namespace

PDH_STATUS PdhOpenQueryW(LPCWSTR dataSource, DWORD_PTR, PDH_HQUERY* query) {
  if (query == nullptr || dataSource != nullptr) return PDH_INVALID_ARGUMENT;
  const std::uintptr_t number = Queries().Add(std::make_shared<Query>());
  // The table gives 0 when it adds nothing, so 0 is no valid handle.
  if (number == 0) return PDH_INVALID_HANDLE;
  *query = Handle(number);
  return PDH_CSTATUS_VALID_DATA;
}

PDH_STATUS PdhCloseQuery(PDH_HQUERY query) {
  // Leaves the table first, so later calls with this handle fail; the lock then waits for a call
  // already working on the query.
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
  // Everything about the path is settled before the lock is taken, so a bad path leaves the query
  // as it was.
  const nx::pdh::Resolved resolved = nx::pdh::ResolveCounter(*parsed);
  if (resolved.status != PDH_CSTATUS_VALID_DATA) return resolved.status;
  std::lock_guard lock(owner->mutex);
  // The path is kept as the caller wrote it, since PdhGetCounterInfoW gives it back.
  const std::uintptr_t number =
      Counters().Add(std::make_shared<Counter>(Counter{.spec = resolved.spec, .path = path, .query = Number(query)}));
  if (number == 0) return PDH_INVALID_HANDLE;
  owner->counters.push_back(number);
  *counter = Handle(number);
  return PDH_CSTATUS_VALID_DATA;
}

PDH_STATUS PdhRemoveCounter(PDH_HCOUNTER counter) {
  const auto found = Counters().Find(Number(counter));
  if (!found) return PDH_INVALID_HANDLE;
  const auto owner = Queries().Find(found->query);
  // A counter whose query has gone is still removed; there is just no list to take it from.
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
    // A number without a counter is skipped, so it doesn't stop the others from being sampled.
    if (!counter) continue;
    const auto sample = nx::pdh::SampleCounter(counter->spec);
    // A miss keeps the earlier samples and their count, so when the instance is found again the
    // next pair spans the gap. The call still succeeds; the loss shows when the value is read.
    counter->lost = !sample;
    if (!sample) continue;
    // The first collect moves the zeroed sample into `older` and counts 1; the second leaves two
    // real samples and counts 2. After that the pair slides along by one.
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
  // Clears all eight bytes of the union, so a four-byte long leaves no stale half behind.
  value->largeValue = 0;
  // Tested before the samples, which may still be enough to compute an outdated value.
  if (found->lost) {
    value->CStatus = static_cast<DWORD>(PDH_CSTATUS_NO_INSTANCE);
    return PDH_INVALID_DATA;
  }
  // A rate is a change between two samples, a plain value needs only the newest.
  const int needed = found->spec.IsRate() ? 2 : 1;
  const auto result =
      found->samples < needed ? std::nullopt : nx::pdh::CounterValue(found->spec, found->older, found->newer);
  if (!result) {
    value->CStatus = static_cast<DWORD>(PDH_CSTATUS_INVALID_DATA);
    return PDH_INVALID_DATA;
  }
  // With several format flags set the first match wins: long, then large, then double. Other bits
  // are ignored.
  if ((format & PDH_FMT_LONG) != 0) {
    value->longValue = NearestLong(*result);
  } else if ((format & PDH_FMT_LARGE) != 0) {
    value->largeValue = NearestLarge(*result);
  } else if ((format & PDH_FMT_DOUBLE) != 0) {
    value->doubleValue = *result;
  } else {
    // Reached only when a value exists, so missing data is reported ahead of a bad format.
    value->CStatus = static_cast<DWORD>(PDH_INVALID_ARGUMENT);
    return PDH_INVALID_ARGUMENT;
  }
  value->CStatus = static_cast<DWORD>(PDH_CSTATUS_VALID_DATA);
  return PDH_CSTATUS_VALID_DATA;
}

namespace {

// Copies the list into the buffer when it fits; the length needed either way.
PDH_STATUS GiveList(const std::vector<std::u16string>& names, LPWSTR buffer, DWORD* length) {
  std::u16string list;
  // "ab" and "c" become a, b, 0, c, 0, and the final terminator makes 6 characters.
  for (const std::u16string& name : names) list += name + u'\0';
  // An empty list is two terminators, as one of empty strings would begin.
  list += names.empty() ? std::u16string(2, u'\0') : std::u16string(1, u'\0');
  const auto needed = static_cast<DWORD>(list.size());
  // The capacity has to be read here, before the same variable receives the needed length.
  const bool fits = buffer != nullptr && *length >= needed;
  if (fits) std::copy(list.begin(), list.end(), buffer);
  *length = needed;
  return fits ? PDH_CSTATUS_VALID_DATA : PDH_MORE_DATA;
}

// Takes the machine with or without leading backslashes. Null, an empty name and backslashes alone
// all mean this computer.
bool LocalMachineOrNone(LPCWSTR machine) {
  if (machine == nullptr) return true;
  std::u16string_view name(machine);
  while (name.starts_with(u"\\")) name.remove_prefix(1);
  return IsLocalMachine(name);
}

}  // namespace

PDH_STATUS PdhEnumObjectsW(LPCWSTR dataSource, LPCWSTR machine, LPWSTR list, DWORD* length, DWORD, BOOL) {
  if (dataSource != nullptr || length == nullptr) return PDH_INVALID_ARGUMENT;
  if (!LocalMachineOrNone(machine)) return PDH_CSTATUS_NO_MACHINE;
  return GiveList(nx::pdh::ObjectNames(), list, length);
}

PDH_STATUS PdhEnumObjectItemsW(LPCWSTR dataSource, LPCWSTR machine, LPCWSTR object, LPWSTR counters,
                               DWORD* countersLength, LPWSTR instances, DWORD* instancesLength, DWORD, DWORD) {
  if (dataSource != nullptr || object == nullptr || countersLength == nullptr || instancesLength == nullptr) {
    return PDH_INVALID_ARGUMENT;
  }
  if (!LocalMachineOrNone(machine)) return PDH_CSTATUS_NO_MACHINE;
  const auto counterNames = nx::pdh::CounterNames(object);
  // No counter list means an unknown object, while no instance list means an object that has no
  // instances.
  if (!counterNames) return PDH_CSTATUS_NO_OBJECT;
  const auto instanceNames = nx::pdh::InstanceNames(object);
  // Both lists are handled before either status is returned, so one call without buffers gives
  // both lengths.
  const PDH_STATUS counterStatus = GiveList(*counterNames, counters, countersLength);
  if (!instanceNames) {
    *instancesLength = 0;
    return counterStatus;
  }
  const PDH_STATUS instanceStatus = GiveList(*instanceNames, instances, instancesLength);
  // Success needs both lists to fit; a counter list that doesn't is reported first.
  return counterStatus != PDH_CSTATUS_VALID_DATA ? counterStatus : instanceStatus;
}

PDH_STATUS PdhGetCounterInfoW(PDH_HCOUNTER counter, BOOL explainText, DWORD* bufferSize, PDH_COUNTER_INFO_W* info) {
  if (bufferSize == nullptr) return PDH_INVALID_ARGUMENT;
  const auto found = Counters().Find(Number(counter));
  if (!found) return PDH_INVALID_HANDLE;
  const std::u16string explain = explainText ? nx::pdh::ExplainText(found->spec.kind) : std::u16string();
  const std::size_t pathUnits = found->path.size() + 1;
  const std::size_t explainUnits = explainText ? explain.size() + 1 : 0;
  // Counted in bytes: a path of 10 characters without explain text adds (10 + 1) * 2 = 22 to the
  // record.
  const auto needed = static_cast<DWORD>(sizeof(PDH_COUNTER_INFO_W) + (pathUnits + explainUnits) * sizeof(WCHAR));
  if (info == nullptr || *bufferSize < needed) {
    *bufferSize = needed;
    return PDH_MORE_DATA;
  }
  // The text starts right behind the record, path first. Both pointers lead into the caller's
  // buffer, so they are valid only as long as it is, and a copy of the bytes would still point
  // into the old buffer.
  auto* text = reinterpret_cast<WCHAR*>(info + 1);
  info->dwLength = needed;
  info->dwType = 0;
  info->szFullPath = text;
  std::copy(found->path.begin(), found->path.end(), text);
  text[found->path.size()] = u'\0';
  // Stays null when no explain text was asked for.
  info->szExplainText = nullptr;
  if (explainText) {
    info->szExplainText = text + pathUnits;
    std::copy(explain.begin(), explain.end(), info->szExplainText);
    info->szExplainText[explain.size()] = u'\0';
  }
  *bufferSize = needed;
  return PDH_CSTATUS_VALID_DATA;
}

namespace nx::pdh {

ScopedProcRoot::ScopedProcRoot(const char* root) { SetProcRoot(root); }
// Goes back to "/proc" and not to the root set before, so an inner scope's end would also end the
// outer one's effect.
ScopedProcRoot::~ScopedProcRoot() { SetProcRoot("/proc"); }

}  // namespace nx::pdh
