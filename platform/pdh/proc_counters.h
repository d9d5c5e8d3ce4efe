// The counters of the objects read from /proc: what a path names, one raw sample of it, and
// the lists the browse calls give.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pdh/counter_path.h"
#include "platform/pdh/pdh.h"

namespace nx::pdh {

enum class CounterKind : std::uint8_t {
  ProcessorBusy,
  ProcessorUser,
  ProcessorPrivileged,
  ProcessorInterrupt,
  ProcessorIdle,
  MemoryAvailableBytes,
  MemoryAvailableKBytes,
  MemoryAvailableMBytes,
  MemoryCommittedBytes,
  MemoryCommitLimit,
  MemoryCacheBytes,
  ProcessProcessorTime,
  ProcessId,
  ProcessThreadCount,
  ProcessHandleCount,
  ProcessWorkingSet,
  ProcessVirtualBytes,
  ThreadProcessorTime,
  ThreadContextSwitches,
  ThreadId,
  DiskFreePercent,
  DiskFreeMegabytes,
};

struct CounterSpec {
  CounterKind kind;
  // The CPU of a Processor counter; -1 for "_Total".
  int cpu = -1;
  // The process and thread of a Process or Thread counter.
  int pid = 0;
  int tid = 0;
  // The mount point of a LogicalDisk counter; empty for "_Total".
  std::string mountPoint{};
  // Taken over two samples.
  bool IsRate() const {
    return kind <= CounterKind::ProcessorIdle || kind == CounterKind::ProcessProcessorTime ||
           kind == CounterKind::ThreadProcessorTime || kind == CounterKind::ThreadContextSwitches;
  }
};

// A raw sample: for rates, the part of the time counted and the whole time (clock ticks);
// for the others, the value.
struct RawSample {
  std::uint64_t part = 0;
  std::uint64_t whole = 0;
};

// What the path names on this computer, or the status telling what does not exist
// (object, counter or instance).
struct Resolved {
  PDH_STATUS status = PDH_CSTATUS_VALID_DATA;
  CounterSpec spec{};
};
Resolved ResolveCounter(const CounterPath& path);

// One sample now; nothing when the instance is gone or /proc cannot be read.
std::optional<RawSample> SampleCounter(const CounterSpec& spec);

// The value from a sample (instant counters) or two (rates): a percentage for rates. Nothing
// when a rate's time did not advance.
std::optional<double> CounterValue(const CounterSpec& spec, const RawSample& first, const RawSample& second);

void SetProcRoot(std::string root);
std::string ProcRootPath();

// What the browse calls list: the objects, an object's counters, and its instances now (nothing
// for an object that has none, such as Memory; an empty list for one that has none now).
std::vector<std::u16string> ObjectNames();
// Nothing for an object that does not exist.
std::optional<std::vector<std::u16string>> CounterNames(std::u16string_view object);
std::optional<std::vector<std::u16string>> InstanceNames(std::u16string_view object);
// What the counter counts, for the user.
std::u16string ExplainText(CounterKind kind);

}  // namespace nx::pdh
