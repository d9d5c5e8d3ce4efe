#include "platform/pdh/proc_counters.h"

#include <array>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>

#include "platform/sync/ordered_mutex.h"
#include "platform/text/compare.h"

namespace nx::pdh {
namespace {

struct CounterName {
  std::u16string_view object;
  std::u16string_view name;
  CounterKind kind;
};

constexpr CounterName kCounters[] = {
    {u"Processor", u"% Processor Time", CounterKind::ProcessorBusy},
    {u"Processor", u"% User Time", CounterKind::ProcessorUser},
    {u"Processor", u"% Privileged Time", CounterKind::ProcessorPrivileged},
    {u"Processor", u"% Interrupt Time", CounterKind::ProcessorInterrupt},
    {u"Processor", u"% Idle Time", CounterKind::ProcessorIdle},
    {u"Memory", u"Available Bytes", CounterKind::MemoryAvailableBytes},
    {u"Memory", u"Available KBytes", CounterKind::MemoryAvailableKBytes},
    {u"Memory", u"Available MBytes", CounterKind::MemoryAvailableMBytes},
    {u"Memory", u"Committed Bytes", CounterKind::MemoryCommittedBytes},
    {u"Memory", u"Commit Limit", CounterKind::MemoryCommitLimit},
    {u"Memory", u"Cache Bytes", CounterKind::MemoryCacheBytes},
};

// Held for a copy of the root only.
sync::OrderedMutex& RootLock() {
  static sync::OrderedMutex lock(sync::LockLevel::kPlatformState);
  return lock;
}

std::string& Root() {
  static std::string root("/proc");
  return root;
}

std::string ProcFile(const char* name) {
  std::lock_guard lock(RootLock());
  return Root() + "/" + name;
}

bool SameName(std::u16string_view a, std::u16string_view b) { return text::CompareNoCase(a, b) == 0; }

// The fields of /proc/stat's "cpu" (cpu -1) or "cpuN" line: user nice system idle iowait irq
// softirq steal.
std::optional<std::array<std::uint64_t, 8>> CpuTimes(int cpu) {
  std::ifstream file(ProcFile("stat"));
  const std::string label = cpu < 0 ? "cpu" : "cpu" + std::to_string(cpu);
  for (std::string line; std::getline(file, line);) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first != label) continue;
    std::array<std::uint64_t, 8> times{};
    for (auto& t : times) fields >> t;
    if (fields.fail()) return std::nullopt;
    return times;
  }
  return std::nullopt;
}

// A /proc/meminfo field in bytes.
std::optional<std::uint64_t> MemInfoBytes(std::string_view field) {
  std::ifstream file(ProcFile("meminfo"));
  for (std::string line; std::getline(file, line);) {
    if (!line.starts_with(field) || line.size() <= field.size() || line[field.size()] != ':') continue;
    std::istringstream rest(line.substr(field.size() + 1));
    std::uint64_t kib = 0;
    rest >> kib;
    if (rest.fail()) return std::nullopt;
    return kib * 1024;
  }
  return std::nullopt;
}

std::optional<int> CpuOfInstance(const CounterPath& path) {
  if (path.instance == u"_Total") return -1;
  int cpu = 0;
  for (const char16_t c : path.instance) {
    if (c < u'0' || c > u'9' || cpu > 100000) return std::nullopt;
    cpu = cpu * 10 + (c - u'0');
  }
  return cpu;
}

}  // namespace

Resolved ResolveCounter(const CounterPath& path) {
  bool objectKnown = false;
  const CounterName* found = nullptr;
  for (const CounterName& c : kCounters) {
    if (!SameName(c.object, path.object)) continue;
    objectKnown = true;
    if (SameName(c.name, path.counter)) found = &c;
  }
  if (!objectKnown) return {.status = PDH_CSTATUS_NO_OBJECT};
  if (found == nullptr) return {.status = PDH_CSTATUS_NO_COUNTER};
  const CounterSpec spec{.kind = found->kind};
  const bool processor = spec.IsRate();
  // Memory has no instances; a Processor counter needs one that exists now.
  if (!processor) return path.hasInstance ? Resolved{.status = PDH_CSTATUS_NO_INSTANCE} : Resolved{.spec = spec};
  if (!path.hasInstance || !path.parent.empty() || path.index != 0) return {.status = PDH_CSTATUS_NO_INSTANCE};
  const auto cpu = CpuOfInstance(path);
  if (!cpu || !CpuTimes(*cpu)) return {.status = PDH_CSTATUS_NO_INSTANCE};
  return {.spec = {.kind = found->kind, .cpu = *cpu}};
}

std::optional<RawSample> SampleCounter(const CounterSpec& spec) {
  if (spec.IsRate()) {
    const auto t = CpuTimes(spec.cpu);
    if (!t) return std::nullopt;
    const auto& [user, nice, system, idle, iowait, irq, softirq, steal] = *t;
    RawSample sample{.whole = user + nice + system + idle + iowait + irq + softirq + steal};
    switch (spec.kind) {
      case CounterKind::ProcessorBusy:
        sample.part = sample.whole - idle - iowait;
        break;
      case CounterKind::ProcessorUser:
        sample.part = user + nice;
        break;
      case CounterKind::ProcessorPrivileged:
        sample.part = system + irq + softirq;
        break;
      case CounterKind::ProcessorInterrupt:
        sample.part = irq + softirq;
        break;
      default:
        sample.part = idle + iowait;
        break;
    }
    return sample;
  }
  std::optional<std::uint64_t> bytes;
  switch (spec.kind) {
    case CounterKind::MemoryCommittedBytes:
      bytes = MemInfoBytes("Committed_AS");
      break;
    case CounterKind::MemoryCommitLimit:
      bytes = MemInfoBytes("CommitLimit");
      break;
    case CounterKind::MemoryCacheBytes:
      bytes = MemInfoBytes("Cached");
      break;
    default:
      bytes = MemInfoBytes("MemAvailable");
      break;
  }
  if (!bytes) return std::nullopt;
  if (spec.kind == CounterKind::MemoryAvailableKBytes) *bytes /= 1024;
  if (spec.kind == CounterKind::MemoryAvailableMBytes) *bytes /= 1024 * 1024;
  return RawSample{.part = *bytes};
}

std::optional<double> CounterValue(const CounterSpec& spec, const RawSample& first, const RawSample& second) {
  if (!spec.IsRate()) return static_cast<double>(second.part);
  if (second.whole <= first.whole || second.part < first.part) return std::nullopt;
  const double value =
      100.0 * static_cast<double>(second.part - first.part) / static_cast<double>(second.whole - first.whole);
  return value > 100.0 ? 100.0 : value;
}

void SetProcRoot(std::string root) {
  std::lock_guard lock(RootLock());
  Root() = std::move(root);
}

}  // namespace nx::pdh
