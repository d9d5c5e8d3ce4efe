/*
 * Turns a counter path into numbers read from /proc and the file systems. ResolveCounter matches
 * the object and counter name against kCounters, and ResolveInstance then fixes the instance as a
 * CPU, process, thread or mount point in a CounterSpec. SampleCounter takes a raw sample for that
 * spec, and CounterValue turns one sample, or two for a rate, into the value. The browse functions
 * list from the same table. The proc root is the one piece of changing state kept here, behind
 * RootLock. Several branches compare CounterKind by order, so the order of that enum is part of
 * the logic.
 */
#include "platform/pdh/proc_counters.h"

#include <time.h>

#include <array>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>

#include "platform/pdh/process_objects.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/text/compare.h"
#include "platform/text/utf.h"

namespace nx::pdh {
namespace {

struct CounterName {
  std::u16string_view object;
  std::u16string_view name;
  CounterKind kind;
  std::u16string_view explain;
};

// A counter name alone is not unique: "% Processor Time" stands under Processor, Process and
// Thread, so lookups must match the object too. CounterNames lists the rows in this order. A new
// kind also needs its place in ResolveInstance and SampleCounter, whose default branches treat
// whatever is left as Processor or Memory.
constexpr CounterName kCounters[] = {
    {u"Processor", u"% Processor Time", CounterKind::ProcessorBusy,
     u"The part of the time the processor spent on anything but idling, in percent."},
    {u"Processor", u"% User Time", CounterKind::ProcessorUser,
     u"The part of the time the processor spent running programs in user mode, in percent."},
    {u"Processor", u"% Privileged Time", CounterKind::ProcessorPrivileged,
     u"The part of the time the processor spent in the kernel, interrupts included, in percent."},
    {u"Processor", u"% Interrupt Time", CounterKind::ProcessorInterrupt,
     u"The part of the time the processor spent serving interrupts, in percent."},
    {u"Processor", u"% Idle Time", CounterKind::ProcessorIdle,
     u"The part of the time the processor was idle or waited for input and output, in percent."},
    {u"Memory", u"Available Bytes", CounterKind::MemoryAvailableBytes,
     u"The memory available to programs without swapping, in bytes."},
    {u"Memory", u"Available KBytes", CounterKind::MemoryAvailableKBytes,
     u"The memory available to programs without swapping, in kilobytes."},
    {u"Memory", u"Available MBytes", CounterKind::MemoryAvailableMBytes,
     u"The memory available to programs without swapping, in megabytes."},
    {u"Memory", u"Committed Bytes", CounterKind::MemoryCommittedBytes,
     u"The memory promised to the programs running, in bytes."},
    {u"Memory", u"Commit Limit", CounterKind::MemoryCommitLimit,
     u"The memory that can be promised to programs without exceeding the system's limit, in bytes."},
    {u"Memory", u"Cache Bytes", CounterKind::MemoryCacheBytes, u"The memory holding cached file data, in bytes."},
    {u"Process", u"% Processor Time", CounterKind::ProcessProcessorTime,
     u"The part of one processor's time the process's threads used, in percent; above 100 when it uses several."},
    {u"Process", u"ID Process", CounterKind::ProcessId, u"The process's identifier."},
    {u"Process", u"Thread Count", CounterKind::ProcessThreadCount, u"The threads the process has."},
    {u"Process", u"Handle Count", CounterKind::ProcessHandleCount, u"The files and sockets the process has open."},
    {u"Process", u"Working Set", CounterKind::ProcessWorkingSet, u"The process's memory in RAM, in bytes."},
    {u"Process", u"Virtual Bytes", CounterKind::ProcessVirtualBytes,
     u"The size of the process's address space, in bytes."},
    {u"Thread", u"% Processor Time", CounterKind::ThreadProcessorTime,
     u"The part of one processor's time the thread used, in percent."},
    {u"Thread", u"Context Switches/sec", CounterKind::ThreadContextSwitches,
     u"How often per second the processor switched to or from the thread."},
    {u"Thread", u"ID Thread", CounterKind::ThreadId, u"The thread's identifier."},
    {u"LogicalDisk", u"% Free Space", CounterKind::DiskFreePercent,
     u"The part of the file system's space that is free, in percent."},
    {u"LogicalDisk", u"Free Megabytes", CounterKind::DiskFreeMegabytes, u"The file system's free space, in megabytes."},
};

// Kept apart from kCounters: an object added there must be added here too, or ObjectNames does not
// list it.
constexpr std::u16string_view kObjects[] = {u"LogicalDisk", u"Memory", u"Process", u"Processor", u"Thread"};

constexpr std::u16string_view kTotal = u"_Total";

// Held for a copy of the root only.
sync::OrderedMutex& RootLock() {
  static sync::OrderedMutex lock(sync::LockLevel::kPlatformState);
  return lock;
}

// Hands out a reference to the shared string, so callers hold RootLock while they read or assign
// it.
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
  // Compared with the whole first word of a line, so "cpu1" does not match "cpu10" and "cpu"
  // matches no numbered line.
  const std::string label = cpu < 0 ? "cpu" : "cpu" + std::to_string(cpu);
  for (std::string line; std::getline(file, line);) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first != label) continue;
    std::array<std::uint64_t, 8> times{};
    for (auto& t : times) fields >> t;
    // A line with fewer than eight numbers is refused. Reading the eighth at the very end of the
    // line sets only the end-of-file state, which fail() does not report.
    if (fields.fail()) return std::nullopt;
    return times;
  }
  return std::nullopt;
}

// A /proc/meminfo field in bytes.
std::optional<std::uint64_t> MemInfoBytes(std::string_view field) {
  std::ifstream file(ProcFile("meminfo"));
  for (std::string line; std::getline(file, line);) {
    // The colon must follow at once, so "Cached" takes the "Cached:" line but neither
    // "SwapCached:" nor a longer name that starts the same.
    if (!line.starts_with(field) || line.size() <= field.size() || line[field.size()] != ':') continue;
    std::istringstream rest(line.substr(field.size() + 1));
    std::uint64_t kib = 0;
    rest >> kib;
    if (rest.fail()) return std::nullopt;
    return kib * 1024;
  }
  return std::nullopt;
}

// A number written in decimal digits only.
std::optional<int> Decimal(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (const char16_t c : text) {
    // The limit is checked before the multiplication, so value never exceeds 100000 * 10 + 9 and
    // cannot overflow: "1000009" is taken, "1000010" is refused.
    if (c < u'0' || c > u'9' || value > 100000) return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

// CpuTimes reads -1 as the total line. Decimal cannot produce a negative number, so the two cases
// never mix.
std::optional<int> CpuOfInstance(const CounterPath& path) {
  if (path.instance == kTotal) return -1;
  return Decimal(path.instance);
}

// Setting the system time does not move this clock, so the gap between two samples is elapsed
// time. 12 s and 345678901 ns give 12345.
std::uint64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

// One processor's ticks since boot: all processors' ticks shared out, from one reading of
// /proc/stat.
std::optional<std::uint64_t> OneProcessorTicks() {
  std::ifstream file(ProcFile("stat"));
  std::uint64_t all = 0;
  std::uint64_t cpus = 0;
  bool total = false;
  for (std::string line; std::getline(file, line);) {
    if (!line.starts_with("cpu")) continue;
    if (line.starts_with("cpu ")) {
      std::istringstream fields(line.substr(3));
      for (std::uint64_t t = 0; fields >> t;) all += t;
      total = true;
    } else {
      ++cpus;
    }
  }
  if (!total) return std::nullopt;
  // A total of 800 with four numbered lines gives 200. Without numbered lines the total stands as
  // it is, which also avoids dividing by zero.
  return cpus > 0 ? all / cpus : all;
}

// What the instance part names: the object's rules for it.
Resolved ResolveInstance(const CounterPath& path, CounterSpec spec) {
  const auto noInstance = Resolved{.status = PDH_CSTATUS_NO_INSTANCE};
  switch (spec.kind) {
    case CounterKind::ProcessProcessorTime:
    case CounterKind::ProcessId:
    case CounterKind::ProcessThreadCount:
    case CounterKind::ProcessHandleCount:
    case CounterKind::ProcessWorkingSet:
    case CounterKind::ProcessVirtualBytes: {
      if (!path.hasInstance || !path.parent.empty()) return noInstance;
      // The name is turned into a process ID once, here. Samples then follow that ID, even when
      // processes of the same name come or go and shift the index.
      const auto pid = FindProcess(path.instance, path.index);
      if (!pid) return noInstance;
      spec.pid = *pid;
      return {.spec = spec};
    }
    case CounterKind::ThreadProcessorTime:
    case CounterKind::ThreadContextSwitches:
    case CounterKind::ThreadId: {
      if (!path.hasInstance || path.parent.empty()) return noInstance;
      // The index counts processes of the parent's name, not threads: "worker/0#1" means the
      // second "worker", and 0 is a position in that process's sorted thread IDs.
      const auto pid = FindProcess(path.parent, path.index);
      const auto number = Decimal(path.instance);
      if (!pid || !number) return noInstance;
      const std::vector<int> threads = ListThreads(*pid);
      if (static_cast<std::size_t>(*number) >= threads.size()) return noInstance;
      spec.pid = *pid;
      spec.tid = threads[static_cast<std::size_t>(*number)];
      return {.spec = spec};
    }
    case CounterKind::DiskFreePercent:
    case CounterKind::DiskFreeMegabytes: {
      if (!path.hasInstance || !path.parent.empty() || path.index != 0) return noInstance;
      // The mount point stays empty, which ReadDiskSpace takes as the sum of all disks.
      if (path.instance == kTotal) return {.spec = spec};
      for (const DiskEntry& disk : ListDisks()) {
        if (SameName(disk.name, path.instance)) {
          // The safe name cannot be turned back into a path, so the real mount point is carried in
          // the spec.
          spec.mountPoint = disk.mountPoint;
          return {.spec = spec};
        }
      }
      return noInstance;
    }
    default: {
      // Memory has no instances; a Processor counter needs one that exists now.
      if (spec.kind >= CounterKind::MemoryAvailableBytes) return path.hasInstance ? noInstance : Resolved{.spec = spec};
      if (!path.hasInstance || !path.parent.empty() || path.index != 0) return noInstance;
      const auto cpu = CpuOfInstance(path);
      // Reading the line proves that the CPU exists: with one processor, "0" and "_Total" pass and
      // "1" does not.
      if (!cpu || !CpuTimes(*cpu)) return noInstance;
      spec.cpu = *cpu;
      return {.spec = spec};
    }
  }
}

// Passes a failed read on as nothing, not as a zero. whole stays 0, since a plain value is not set
// against a time.
std::optional<RawSample> Instant(std::optional<std::uint64_t> value) {
  if (!value) return std::nullopt;
  return RawSample{.part = *value};
}

std::optional<RawSample> SampleProcessor(const CounterSpec& spec) {
  const auto t = CpuTimes(spec.cpu);
  if (!t) return std::nullopt;
  const auto& [user, nice, system, idle, iowait, irq, softirq, steal] = *t;
  // For the ticks 50 10 20 100 10 4 6 0 the whole is 200: busy is 90, user 60, privileged 30,
  // interrupt 10 and idle 110.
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

std::optional<RawSample> SampleMemory(const CounterSpec& spec) {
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
    // The three Available kinds share this field and differ only in the division below.
    default:
      bytes = MemInfoBytes("MemAvailable");
      break;
  }
  if (!bytes) return std::nullopt;
  if (spec.kind == CounterKind::MemoryAvailableKBytes) *bytes /= 1024;
  if (spec.kind == CounterKind::MemoryAvailableMBytes) *bytes /= 1024 * 1024;
  return RawSample{.part = *bytes};
}

// A task's processor ticks against one processor's.
std::optional<RawSample> SampleTaskTime(int pid, int tid) {
  // Set against one processor's ticks, a process that used 250 ticks while one processor counted
  // 100 comes out at 250 percent. With tid 0 the process's own stat file is read, which covers all
  // its threads.
  const auto stat = ReadTaskStat(pid, tid);
  const auto whole = OneProcessorTicks();
  if (!stat || !whole) return std::nullopt;
  return RawSample{.part = stat->cpuTicks, .whole = *whole};
}

}  // namespace

// Goes through the table noting object and counter matches separately, to tell an unknown object
// from a known one without that counter. The instance is looked up only after both names matched,
// so a wrong counter name is reported before a missing instance.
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
  return ResolveInstance(path, CounterSpec{.kind = found->kind});
}

std::optional<RawSample> SampleCounter(const CounterSpec& spec) {
  switch (spec.kind) {
    case CounterKind::ProcessProcessorTime:
      return SampleTaskTime(spec.pid, 0);
    case CounterKind::ThreadProcessorTime:
      return SampleTaskTime(spec.pid, spec.tid);
    case CounterKind::ProcessId:
      // The ID is already in the spec; the stat file is read only to check that the process still
      // exists, so a gone process gives nothing and not its old number.
      return ReadTaskStat(spec.pid) ? Instant(static_cast<std::uint64_t>(spec.pid)) : std::nullopt;
    case CounterKind::ThreadId:
      return ReadTaskStat(spec.pid, spec.tid) ? Instant(static_cast<std::uint64_t>(spec.tid)) : std::nullopt;
    case CounterKind::ProcessThreadCount: {
      const auto stat = ReadTaskStat(spec.pid);
      return stat ? Instant(stat->threads) : std::nullopt;
    }
    case CounterKind::ProcessHandleCount:
      return Instant(HandleCount(spec.pid));
    case CounterKind::ProcessWorkingSet:
      return Instant(ResidentBytes(spec.pid));
    case CounterKind::ProcessVirtualBytes:
      return Instant(VirtualBytes(spec.pid));
    case CounterKind::ThreadContextSwitches: {
      const auto switches = ContextSwitches(spec.pid, spec.tid);
      if (!switches) return std::nullopt;
      // The whole is in milliseconds here, not ticks, which is why CounterValue has a formula of
      // its own for this kind.
      return RawSample{.part = *switches, .whole = MonotonicMs()};
    }
    case CounterKind::DiskFreePercent:
    case CounterKind::DiskFreeMegabytes: {
      const auto space = ReadDiskSpace(spec.mountPoint);
      if (!space) return std::nullopt;
      if (spec.kind == CounterKind::DiskFreeMegabytes) return RawSample{.part = space->freeBytes / (1024 * 1024)};
      return RawSample{.part = space->freeBytes, .whole = space->totalBytes};
    }
    default:
      // The Process and Thread rates have returned above, so a rate that gets here belongs to
      // Processor and anything else to Memory.
      return spec.IsRate() ? SampleProcessor(spec) : SampleMemory(spec);
  }
}

std::optional<double> CounterValue(const CounterSpec& spec, const RawSample& first, const RawSample& second) {
  // A percentage from a single sample: 25 free of 200 gives 12.5. It is no rate, so it must come
  // before the next check, which would return the free bytes themselves. A total of 0, as when no
  // disk was found, gives nothing.
  if (spec.kind == CounterKind::DiskFreePercent) {
    if (second.whole == 0) return std::nullopt;
    return 100.0 * static_cast<double>(second.part) / static_cast<double>(second.whole);
  }
  if (!spec.IsRate()) return static_cast<double>(second.part);
  // Checked before subtracting: the fields are unsigned, and a count that went back would wrap to
  // a huge number. An equal whole would divide by zero.
  if (second.whole <= first.whole || second.part < first.part) return std::nullopt;
  const double part = static_cast<double>(second.part - first.part);
  const double whole = static_cast<double>(second.whole - first.whole);
  // 20 switches in 500 ms give 40 per second.
  if (spec.kind == CounterKind::ThreadContextSwitches) return 1000.0 * part / whole;
  // From 100 of 200 ticks to 130 of 250 is 30 of 50, so 60 percent.
  const double value = 100.0 * part / whole;
  // A processor is never busier than all of its time; a process with several threads may be.
  const bool processor = spec.kind <= CounterKind::ProcessorIdle;
  return processor && value > 100.0 ? 100.0 : value;
}

void SetProcRoot(std::string root) {
  std::lock_guard lock(RootLock());
  Root() = std::move(root);
}

std::string ProcRootPath() {
  std::lock_guard lock(RootLock());
  return Root();
}

std::vector<std::u16string> ObjectNames() { return {std::begin(kObjects), std::end(kObjects)}; }

std::optional<std::vector<std::u16string>> CounterNames(std::u16string_view object) {
  std::vector<std::u16string> names;
  for (const CounterName& c : kCounters) {
    if (SameName(c.object, object)) names.emplace_back(c.name);
  }
  // Each object has at least one row, so no names means an unknown object.
  if (names.empty()) return std::nullopt;
  return names;
}

// An unknown object gets an empty list here; CounterNames is the call that tells it from a known
// one.
std::optional<std::vector<std::u16string>> InstanceNames(std::u16string_view object) {
  std::vector<std::u16string> names;
  if (SameName(object, u"Memory")) return std::nullopt;
  if (SameName(object, u"Processor")) {
    for (int cpu = 0; CpuTimes(cpu); ++cpu) names.push_back(nx::text::Utf8ToUtf16(std::to_string(cpu)));
    // The total is added only beside real instances, so an empty list still means that there are
    // none now.
    if (!names.empty()) names.emplace_back(kTotal);
  } else if (SameName(object, u"Process")) {
    for (const ProcessEntry& p : ListProcesses()) names.push_back(p.name);
  } else if (SameName(object, u"Thread")) {
    for (const ProcessEntry& p : ListProcesses()) {
      // Threads are listed by position, the same number ResolveInstance looks up. A process that
      // ended meanwhile adds no names.
      const std::size_t threads = ListThreads(p.pid).size();
      for (std::size_t i = 0; i < threads; ++i)
        names.push_back(p.name + u"/" + nx::text::Utf8ToUtf16(std::to_string(i)));
    }
  } else if (SameName(object, u"LogicalDisk")) {
    for (const DiskEntry& disk : ListDisks()) names.push_back(disk.name);
    if (!names.empty()) names.emplace_back(kTotal);
  }
  return names;
}

std::u16string ExplainText(CounterKind kind) {
  for (const CounterName& c : kCounters) {
    if (c.kind == kind) return std::u16string(c.explain);
  }
  return {};
}

}  // namespace nx::pdh
