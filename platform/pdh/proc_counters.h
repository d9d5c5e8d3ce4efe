// The counters of the objects read from /proc: what a path names, and one raw sample of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
};

struct CounterSpec {
  CounterKind kind;
  // The CPU of a Processor counter; -1 for "_Total".
  int cpu = -1;
  bool IsRate() const { return kind <= CounterKind::ProcessorIdle; }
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

}  // namespace nx::pdh
