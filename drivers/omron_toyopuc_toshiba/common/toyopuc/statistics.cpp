/*
 * Counts frames and times reads in one record for the channel and one for each device, and answers
 * the statistics tags from them. Events come in through the Count methods and TimeRead; an index
 * without a record loses only the device's share. Value and Reset both find their counter through
 * CounterIn, so the mapping from statistic to field stands in one place. ServeStatisticTag turns a
 * tag's read into Value and its write into Reset.
 */
#include "drivers/omron_toyopuc_toshiba/common/toyopuc/statistics.h"

#include <limits>

#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/compare.h"

namespace nx::toyopuc {
namespace {

// A remainder is at most 0x7FFFFFFE, so it fits a signed 32-bit value and stays below the start
// value of the low times.
constexpr std::uint32_t kTimeModulus = 0x7FFFFFFF;

bool IsLowTime(Statistic statistic) {
  return statistic == Statistic::ChannelLowTime || statistic == Statistic::DeviceLowTime;
}

}  // namespace

std::span<const StatisticName> StatisticNames() { return kStatisticNames; }

std::optional<Statistic> StatisticOf(std::u16string_view address) {
  for (const StatisticName& entry : kStatisticNames) {
    if (text::CompareNoCase(address, entry.name) == 0) return entry.number;
  }
  return std::nullopt;
}

std::int32_t ResetValue(Statistic statistic) { return IsLowTime(statistic) ? kLowTimeStart : 0; }

// The array is sized here and not resized later, so a Record pointer stays valid as long as this
// object. make_unique runs the field initialisers, which gives the low times their start value.
Statistics::Statistics(std::size_t devices) : m_devices(std::make_unique<Record[]>(devices)), m_deviceCount(devices) {}

Statistics::Record* Statistics::RecordOf(std::size_t device) {
  return device < m_deviceCount ? &m_devices[device] : nullptr;
}

const Statistics::Record* Statistics::RecordOf(std::size_t device) const {
  return device < m_deviceCount ? &m_devices[device] : nullptr;
}

void Statistics::Bump(Counter& counter) {
  std::int32_t value = counter.load();
  // A failed exchange loads the current value into `value`, so the next round adds to what another
  // thread stored and no count is lost.
  while (!counter.compare_exchange_weak(value, value == std::numeric_limits<std::int32_t>::max() ? 0 : value + 1)) {
  }
}

void Statistics::Note(Times& times, std::int32_t ms) {
  times.read.store(ms);
  if (ms > times.high.load()) times.high.store(ms);
  // A read of 0 ms is kept as the last read time but never as the lowest.
  if (ms != 0 && ms < times.low.load()) times.low.store(ms);
}

void Statistics::CountRead(std::size_t device) {
  Bump(m_channel.reads);
  if (Record* record = RecordOf(device)) Bump(record->reads);
}

void Statistics::CountWrite(std::size_t device) {
  Bump(m_channel.writes);
  if (Record* record = RecordOf(device)) Bump(record->writes);
}

void Statistics::CountTimeOut(std::size_t device) {
  Bump(m_channel.timeOuts);
  if (Record* record = RecordOf(device)) Bump(record->timeOuts);
}

void Statistics::StartMultiPoint(std::size_t device) {
  if (Record* record = RecordOf(device)) record->multiPointReads.store(0);
}

void Statistics::CountMultiPointFrame(std::size_t device) {
  if (Record* record = RecordOf(device)) Bump(record->multiPointReads);
}

void Statistics::TimeRead(std::size_t device, std::uint32_t ms, bool reference, bool marked) {
  const auto taken = static_cast<std::int32_t>(ms % kTimeModulus);
  // Two remainders add up to at most 0xFFFFFFFC, which the unsigned sum holds; a signed one could
  // overflow.
  const auto accumulated = static_cast<std::int32_t>(
      (static_cast<std::uint32_t>(m_accumulated.load()) + static_cast<std::uint32_t>(taken)) % kTimeModulus);
  m_accumulated.store(accumulated);
  if (reference) {
    // The reference's first completion starts the cycle; each later one ends a cycle.
    if (marked) {
      m_channel.times.read.store(accumulated);
    }
    // The sum was taken before this point, so a cycle includes the read that ends it. The
    // reference's first completion stores no cycle, but clears what came before it.
    m_accumulated.store(0);
  }
  // This runs for every read, with the last cycle stored. Until a cycle has ended that is 0, which
  // must not become the low time.
  const std::int32_t cycle = m_channel.times.read.load();
  if (cycle > m_channel.times.high.load()) m_channel.times.high.store(cycle);
  if (cycle != 0 && cycle < m_channel.times.low.load()) m_channel.times.low.store(cycle);
  if (Record* record = RecordOf(device)) Note(record->times, taken);
}

// A template lets the const Value and the non-const Reset share one mapping; the pointer returned
// is const when `self` is.
template <class Self, class DeviceRecord>
auto Statistics::CounterIn(Self& self, Statistic statistic, DeviceRecord* device) -> decltype(&self.m_channel.reads) {
  switch (statistic) {
    case Statistic::ChannelReadTime:
      return &self.m_channel.times.read;
    case Statistic::ChannelHighTime:
      return &self.m_channel.times.high;
    case Statistic::ChannelLowTime:
      return &self.m_channel.times.low;
    case Statistic::ChannelReadsPerformed:
      return &self.m_channel.reads;
    case Statistic::ChannelWritesPerformed:
      return &self.m_channel.writes;
    case Statistic::ChannelTimeouts:
      return &self.m_channel.timeOuts;
    default:
      break;
  }
  // The channel's statistics have returned by now, so they need no device record.
  if (device == nullptr) return nullptr;
  switch (statistic) {
    case Statistic::DeviceReadTime:
      return &device->times.read;
    case Statistic::DeviceHighTime:
      return &device->times.high;
    case Statistic::DeviceLowTime:
      return &device->times.low;
    case Statistic::DeviceReadsPerformed:
      return &device->reads;
    case Statistic::DeviceWritesPerformed:
      return &device->writes;
    case Statistic::DeviceTimeouts:
      return &device->timeOuts;
    case Statistic::DeviceMultiPointReads:
      return &device->multiPointReads;
    default:
      return nullptr;
  }
}

void Statistics::Reset(Statistic statistic, std::size_t device) {
  if (statistic == Statistic::ChannelReadsPerformed) m_accumulated.store(0);
  if (Counter* counter = CounterIn(*this, statistic, RecordOf(device)); counter != nullptr)
    counter->store(ResetValue(statistic));
}

std::int32_t Statistics::Value(Statistic statistic, std::size_t device) const {
  const Counter* counter = CounterIn(*this, statistic, RecordOf(device));
  return counter != nullptr ? counter->load() : ResetValue(statistic);
}

void ServeStatisticTag(CScanTag& record, Statistic statistic, Statistics& statistics, std::size_t device) {
  if (!record.flags.writeRequest) {
    record.value.SetLong(statistics.Value(statistic, device));
    FwTagUpdate(&record, false, nullptr, nullptr);
    return;
  }
  // The value written is not looked at; the record's value is replaced by the reset value below.
  statistics.Reset(statistic, device);
  record.value.SetLong(ResetValue(statistic));
  if (!IsLowTime(statistic)) FwTagUpdate(&record, false, nullptr, nullptr);
  FwCompleteWrite(&record, true, false, kOwnWriteHandles, false);
}

}  // namespace nx::toyopuc
