/*
 * Counts reads, packets and turnaround times, and serves the results as tag values and report
 * lines. Start notes the first tick and UpdateTime turns a later tick into the elapsed time; the
 * counting methods then derive their rates from that stored time, so rates follow the clock only
 * as often as UpdateTime is called. Value and Report just load what is stored. Each value is
 * atomic by itself, not the block as a whole, so a reader may see a count that is newer than its
 * rate.
 */
#include "drivers/ab_pccc/cipnet/settings/statistics.h"

#include "common/contract/model_info.h"
#include "drivers/kit/text/text_cursor.h"
#include "platform/mfc/cstring.h"

namespace nx::cipnet {
namespace {

constexpr double kRateAfterMs = 1000.0;

// The values pass unchecked to a printf-style format, so their types must fit it: a double for %G,
// a 32-bit integer for %d.
std::u16string Formatted(const WCHAR* format, auto... values) {
  CString text;
  text.Format(format, values...);
  return {static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())};
}

// In the order of ReadKind, because Report uses one index for both this table and m_reads.
constexpr const WCHAR* kReadLines[kReadCounters] = {
    u"Physical Block Device Reads = %d",
    u"Physical Block Cache Reads = %d",
    u"Physical Non Block, Array Block Device Reads = %d",
    u"Physical Non Block, Array Block Cache Reads = %d",
    u"Physical Non Block Device Reads = %d",
    u"Symbolic, Array Block Device Reads = %d",
    u"Symbolic, Array Block Cache Reads = %d",
    u"Symbolic Device Reads = %d",
};

}  // namespace

// The read tags' IDs are kStatFirstRead plus the ReadKind value, which Value subtracts again: ID 7
// is counter 4, PhysicalNonBlockDevice. Their type is DWORD like the counters; the sums and rates
// are doubles.
const std::array<StatisticsTag, 17> kStatisticsTags{{
    {u"_PSReset", kStatReset, DATATYPE_BOOLEAN, true},
    {u"_PSElapsedTime", kStatElapsed, DATATYPE_DOUBLE, false},
    {u"_PSPhysicalBlockDeviceReads", 3, DATATYPE_DWORD, false},
    {u"_PSPhysicalBlockCacheReads", 4, DATATYPE_DWORD, false},
    {u"_PSPhysicalNonBlockArrayBlockDeviceReads", 5, DATATYPE_DWORD, false},
    {u"_PSPhysicalNonBlockArrayBlockCacheReads", 6, DATATYPE_DWORD, false},
    {u"_PSPhysicalNonBlockDeviceReads", 7, DATATYPE_DWORD, false},
    {u"_PSSymbolicArrayBlockDeviceReads", 8, DATATYPE_DWORD, false},
    {u"_PSSymbolicArrayBlockCacheReads", 9, DATATYPE_DWORD, false},
    {u"_PSSymbolicDeviceReads", 10, DATATYPE_DWORD, false},
    {u"_PSTagsRead", kStatTagsRead, DATATYPE_DOUBLE, false},
    {u"_PSPacketsSent", kStatPacketsSent, DATATYPE_DOUBLE, false},
    {u"_PSPacketsReceived", kStatPacketsReceived, DATATYPE_DOUBLE, false},
    {u"_PSAvgDeviceTurnAroundTime", kStatAvgTurnaround, DATATYPE_DOUBLE, false},
    {u"_PSAvgPacketsSentPerSec", kStatAvgPacketsSent, DATATYPE_DOUBLE, false},
    {u"_PSAvgPacketsRecvPerSec", kStatAvgPacketsReceived, DATATYPE_DOUBLE, false},
    {u"_PSAvgTagsReadPerSecond", kStatAvgTagsRead, DATATYPE_DOUBLE, false},
}};

const StatisticsTag* FindStatisticsTag(std::u16string_view address) {
  const std::u16string upper = kit::UpperAscii(address);
  for (const StatisticsTag& tag : kStatisticsTags) {
    if (kit::UpperAscii(tag.name) == upper) return &tag;
  }
  return nullptr;
}

void AddStatisticsModelTags(CModelInfo& info) {
  for (const StatisticsTag& tag : kStatisticsTags) {
    // The copy supplies the terminating zero that c_str() promises and a string_view does not. It
    // lives for this one pass of the loop.
    const std::u16string name(tag.name);
    info.AddTag(name.c_str(), tag.type, tag.writable);
  }
}

DWORD ElapsedSince(DWORD since, DWORD now) { return now >= since ? now - since : (0xFFFFFFFFu - since) + now; }

PerformanceStatistics& DriverStatistics() {
  // Built on the first call, which the language makes thread-safe, and the same object for every
  // later caller.
  static PerformanceStatistics statistics;
  return statistics;
}

// One atomic step, so that additions made by several threads at once are not lost.
void PerformanceStatistics::Add(std::atomic<double>& value, double amount) { value.fetch_add(amount); }

void PerformanceStatistics::Recompute(std::atomic<double>& rate, const std::atomic<double>& count) {
  const double elapsed = m_elapsedMs.load();
  // The factor turns milliseconds into seconds: 500 packets in 2500 ms give 500 / 2.5 = 200 per
  // second. The threshold also keeps an elapsed time of 0 out of the division.
  if (elapsed > kRateAfterMs) rate.store(count.load() / (elapsed * 0.001));
}

void PerformanceStatistics::Start(DWORD tick) {
  // The tick is stored before the flag, so a thread that finds the block started also finds its
  // start tick.
  m_startTick.store(tick);
  m_started.store(true);
}

void PerformanceStatistics::Clear() {
  // With the flag already down, Reset leaves the start tick alone and only zeroes the values.
  m_started.store(false);
  m_startTick.store(0);
  Reset(0);
}

void PerformanceStatistics::UpdateTime(DWORD now) {
  // Started() is not consulted: a block that was never started has start tick 0, so its elapsed
  // time is `now` itself.
  m_elapsedMs.store(static_cast<double>(ElapsedSince(m_startTick.load(), now)));
}

void PerformanceStatistics::AddTurnaround(DWORD milliseconds) { Add(m_turnaroundMs, milliseconds); }

void PerformanceStatistics::CountRead(ReadKind kind) {
  // The undo has no counter of its own; its value 8 would index one past the end of m_reads. It
  // must follow a matching PhysicalBlockCache count, since the unsigned counter would wrap below
  // 0.
  if (kind == ReadKind::UndoPhysicalBlockCache) {
    m_reads[static_cast<std::size_t>(ReadKind::PhysicalBlockCache)].fetch_sub(1);
    Add(m_tagsRead, -1);
  } else {
    m_reads[static_cast<std::size_t>(kind)].fetch_add(1);
    Add(m_tagsRead, 1);
  }
  Recompute(m_tagsPerSecond, m_tagsRead);
}

void PerformanceStatistics::CountPacketSent() {
  // Added first, so that the rate includes this packet.
  Add(m_packetsSent, 1);
  Recompute(m_sentPerSecond, m_packetsSent);
}

void PerformanceStatistics::CountPacketReceived() {
  Add(m_packetsReceived, 1);
  Recompute(m_receivedPerSecond, m_packetsReceived);
}

void PerformanceStatistics::Reset(DWORD now) {
  if (m_started.load()) m_startTick.store(now);
  // The loop runs over pointers because atomics cannot be copied into a list.
  for (auto* value : {&m_elapsedMs, &m_turnaroundMs, &m_tagsRead, &m_packetsSent, &m_packetsReceived, &m_sentPerSecond,
                      &m_receivedPerSecond, &m_tagsPerSecond}) {
    value->store(0);
  }
  for (auto& reads : m_reads) reads.store(0);
}

std::optional<double> PerformanceStatistics::Value(int id) const {
  // IDs 3 to 10 map to counters 0 to 7.
  if (id >= kStatFirstRead && id < kStatFirstRead + static_cast<int>(kReadCounters)) {
    return m_reads[static_cast<std::size_t>(id - kStatFirstRead)].load();
  }
  switch (id) {
    case kStatReset:
      return 0.0;
    case kStatElapsed:
      return m_elapsedMs.load();
    case kStatTagsRead:
      return m_tagsRead.load();
    case kStatPacketsSent:
      return m_packetsSent.load();
    case kStatPacketsReceived:
      return m_packetsReceived.load();
    case kStatAvgTurnaround: {
      const double total = m_turnaroundMs.load();
      // A sum of 0 answers 0, which avoids 0/0 before the first packet. Otherwise the sum is
      // spread over the packets received: 600 ms over 40 packets is 15 ms.
      return total == 0 ? 0.0 : total / m_packetsReceived.load();
    }
    case kStatAvgPacketsSent:
      return m_sentPerSecond.load();
    case kStatAvgPacketsReceived:
      return m_receivedPerSecond.load();
    case kStatAvgTagsRead:
      return m_tagsPerSecond.load();
    default:
      return std::nullopt;
  }
}

std::vector<std::u16string> PerformanceStatistics::Report(Level level, std::u16string_view title) const {
  std::vector<std::u16string> lines;
  // A rule of 101 characters, its character telling the driver's block from the others.
  lines.emplace_back(101, level == Level::Driver ? u'*' : u'-');
  lines.emplace_back(title);
  lines.push_back(Formatted(u"Elapsed Time = %G sec.", m_elapsedMs.load() * 0.001));
  for (std::size_t i = 0; i < kReadCounters; ++i) lines.push_back(Formatted(kReadLines[i], m_reads[i].load()));
  lines.push_back(Formatted(u"Tags Read = %G", m_tagsRead.load()));
  lines.push_back(Formatted(u"Packets Sent = %G", m_packetsSent.load()));
  lines.push_back(Formatted(u"Packets Received = %G", m_packetsReceived.load()));
  if (level == Level::Device) {
    // The optional can be dereferenced untested because Value has a case for this ID.
    const double average = *Value(kStatAvgTurnaround);
    lines.push_back(average == 0 ? std::u16string(u"Avg. Device Turn Around Time = 0 ms.")
                                 : Formatted(u"Avg. Device Turn Around Time = %G ms.", average));
  }
  lines.push_back(Formatted(u"Avg. Packets Sent/Sec = %G", m_sentPerSecond.load()));
  lines.push_back(Formatted(u"Avg. Packets Received/Sec = %G", m_receivedPerSecond.load()));
  lines.push_back(Formatted(u"Avg. Tag Reads/Sec = %G", m_tagsPerSecond.load()));
  return lines;
}

}  // namespace nx::cipnet
