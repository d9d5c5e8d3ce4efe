// Performance statistics of the driver: one block per device, one per channel and one for the
// whole driver, each counting reads by kind, packets and (the device's) turnaround times from
// its own start. The connections' socket threads count while the statistics tags and the
// reports read, so every value is atomic. Rates are recomputed only once more than a second
// has passed since the start; before that they keep their last value.
#pragma once

#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/values/datatype.h"
#include "platform/win/types.h"

class CModelInfo;

namespace nx::cipnet {

// The read counters, in report order, and the one undo: a read counted as served from the
// symbol cache that went to the device after all.
enum class ReadKind : std::uint8_t {
  PhysicalBlockDevice,
  PhysicalBlockCache,
  PhysicalNonBlockArrayBlockDevice,
  PhysicalNonBlockArrayBlockCache,
  PhysicalNonBlockDevice,
  SymbolicArrayBlockDevice,
  SymbolicArrayBlockCache,
  SymbolicDevice,
  UndoPhysicalBlockCache,
};
inline constexpr std::size_t kReadCounters = 8;

// The statistic IDs the statistics tags serve.
enum Statistic : int {
  kStatReset = 1,
  kStatElapsed = 2,
  kStatFirstRead = 3,  // 3 to 10: the read counters in order
  kStatTagsRead = 11,
  kStatPacketsSent = 12,
  kStatPacketsReceived = 13,
  kStatAvgTurnaround = 17,
  kStatAvgPacketsSent = 18,
  kStatAvgPacketsReceived = 19,
  kStatAvgTagsRead = 21,
};

struct StatisticsTag {
  std::u16string_view name;
  int id;
  DATATYPE type;
  bool writable;
};
extern const std::array<StatisticsTag, 17> kStatisticsTags;

// The statistics tag whose name is the whole address, in any case; null when none.
const StatisticsTag* FindStatisticsTag(std::u16string_view address);
// The 17 statistics tags as the model's tags.
void AddStatisticsModelTags(CModelInfo& info);

// Milliseconds from `since` to `now`, counted across a wrap of the tick.
DWORD ElapsedSince(DWORD since, DWORD now);

class PerformanceStatistics {
 public:
  bool Started() const { return m_started.load(); }
  void Start(DWORD tick);
  // Back to a new block: not started, everything 0.
  void Clear();
  // The elapsed time from the start to `now`.
  void UpdateTime(DWORD now);
  void AddTurnaround(DWORD milliseconds);
  void CountRead(ReadKind kind);
  void CountPacketSent();
  void CountPacketReceived();
  // Every counter, sum and rate 0; a started block starts again at `now`.
  void Reset(DWORD now);

  // The value of a statistic ID (1 to 21); nothing for IDs no tag uses. The reset reads false.
  std::optional<double> Value(int id) const;

  // The report's lines; the turnaround line only for a device block.
  enum class Level : std::uint8_t { Device, Channel, Driver };
  std::vector<std::u16string> Report(Level level, std::u16string_view title) const;

 private:
  void Recompute(std::atomic<double>& rate, const std::atomic<double>& count);
  static void Add(std::atomic<double>& value, double amount);

  std::atomic<bool> m_started{false};
  std::atomic<DWORD> m_startTick{0};
  std::atomic<double> m_elapsedMs{0};
  std::atomic<double> m_turnaroundMs{0};
  std::array<std::atomic<DWORD>, kReadCounters> m_reads{};
  std::atomic<double> m_tagsRead{0};
  std::atomic<double> m_packetsSent{0};
  std::atomic<double> m_packetsReceived{0};
  std::atomic<double> m_sentPerSecond{0};
  std::atomic<double> m_receivedPerSecond{0};
  std::atomic<double> m_tagsPerSecond{0};
};

// The driver-wide block, shared by every channel.
PerformanceStatistics& DriverStatistics();

}  // namespace nx::cipnet
