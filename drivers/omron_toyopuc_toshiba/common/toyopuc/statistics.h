// The timing and traffic counters both Toyopuc drivers keep for each channel and each of its
// devices, and the thirteen statistics tags ("_ChannelReadTime" ... "_DeviceMultiPointReads")
// that read them and, written with any value, reset them. The tags are Long and are answered by
// the driver itself, without device traffic.
//
// Counters are signed 32-bit values that start over at 0 instead of going negative; low times
// start at 0x7FFFFFFF (the value a reset gives them too), every other counter at 0. Read times
// are the milliseconds of the tick source (GetTickCount) from a read's send to its completion,
// modulo 2^31; the channel's read time is the sum of the read times between two completions of
// its timing reference (timing_reference.h): one scan cycle of the channel.
//
// Threads: the counters are atomic, so that they may be read while another thread counts.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/resources/string_table.h"

class CScanTag;

namespace nx::toyopuc {

enum class Statistic : std::uint16_t {
  ChannelReadTime = 46001,
  ChannelHighTime = 46002,
  ChannelLowTime = 46003,
  ChannelReadsPerformed = 46004,
  ChannelWritesPerformed = 46005,
  ChannelTimeouts = 46006,
  DeviceReadTime = 46007,
  DeviceHighTime = 46008,
  DeviceLowTime = 46009,
  DeviceReadsPerformed = 46010,
  DeviceWritesPerformed = 46011,
  DeviceTimeouts = 46012,
  DeviceMultiPointReads = 46013,
};
inline constexpr std::size_t kStatisticCount = 13;
inline constexpr std::int32_t kLowTimeStart = 0x7FFFFFFF;

// The statistics' names as tags take them, in number order (string tables without the "_"
// point behind it).
struct StatisticName {
  Statistic number;
  std::u16string_view name;
};
inline constexpr std::array<StatisticName, kStatisticCount> kStatisticNames{{
    {Statistic::ChannelReadTime, u"_ChannelReadTime"},
    {Statistic::ChannelHighTime, u"_ChannelHighTime"},
    {Statistic::ChannelLowTime, u"_ChannelLowTime"},
    {Statistic::ChannelReadsPerformed, u"_ChannelReadsPerformed"},
    {Statistic::ChannelWritesPerformed, u"_ChannelWritesPerformed"},
    {Statistic::ChannelTimeouts, u"_ChannelTimeouts"},
    {Statistic::DeviceReadTime, u"_DeviceReadTime"},
    {Statistic::DeviceHighTime, u"_DeviceHighTime"},
    {Statistic::DeviceLowTime, u"_DeviceLowTime"},
    {Statistic::DeviceReadsPerformed, u"_DeviceReadsPerformed"},
    {Statistic::DeviceWritesPerformed, u"_DeviceWritesPerformed"},
    {Statistic::DeviceTimeouts, u"_DeviceTimeouts"},
    {Statistic::DeviceMultiPointReads, u"_DeviceMultiPointReads"},
}};
std::span<const StatisticName> StatisticNames();

// The string-table entries of the names from `firstId` on, with their "_" or without.
constexpr std::array<resources::StringEntry, kStatisticCount> StatisticTexts(UINT firstId, bool underscore) {
  std::array<resources::StringEntry, kStatisticCount> texts{};
  for (std::size_t i = 0; i < kStatisticCount; ++i) {
    texts[i] = {static_cast<UINT>(firstId + i), kStatisticNames[i].name.data() + (underscore ? 0 : 1)};
  }
  return texts;
}
// The statistic a tag address names: one of the names, case ignored.
std::optional<Statistic> StatisticOf(std::u16string_view address);
// The value a reset gives the statistic.
std::int32_t ResetValue(Statistic statistic);

class Statistics {
 public:
  // One record for each device index from 0 to `devices` - 1 (the device's number, or its
  // station); counts of other indexes are dropped and read as the start values.
  explicit Statistics(std::size_t devices);

  // A read frame completed (a block, an array, a write's read of its word, each frame of a
  // multi-point read).
  void CountRead(std::size_t device);
  void CountWrite(std::size_t device);
  void CountTimeOut(std::size_t device);
  // A multi-point read starts, and one of its frames completed.
  void StartMultiPoint(std::size_t device);
  void CountMultiPointFrame(std::size_t device);
  // A read (a whole multi-point read) took `ms` since it was sent; `reference`: it was the
  // channel's timing reference, and `marked` whether the reference had completed before.
  void TimeRead(std::size_t device, std::uint32_t ms, bool reference, bool marked);
  // ReadsPerformed of the channel resets the time accumulated too.
  void Reset(Statistic statistic, std::size_t device);
  std::int32_t Value(Statistic statistic, std::size_t device) const;

 private:
  using Counter = std::atomic<std::int32_t>;
  struct Times {
    Counter read{0};
    Counter high{0};
    Counter low{kLowTimeStart};
  };
  struct Record {
    Times times;
    Counter reads{0};
    Counter writes{0};
    Counter timeOuts{0};
    Counter multiPointReads{0};
  };

  Record* RecordOf(std::size_t device);
  const Record* RecordOf(std::size_t device) const;
  static void Bump(Counter& counter);
  static void Note(Times& times, std::int32_t ms);
  // The counter of the statistic, of `device` for a device's; null without the device's record.
  template <class Self, class DeviceRecord>
  static auto CounterIn(Self& self, Statistic statistic, DeviceRecord* device) -> decltype(&self.m_channel.reads);

  Record m_channel;
  Counter m_accumulated{0};
  std::unique_ptr<Record[]> m_devices;
  std::size_t m_deviceCount;
};

// A statistics tag's request, answered from the counters: a read gets the counter's value at
// once; a write resets it and completes (the tag then shows the reset value, at once unless it
// is a low time, which shows it at its next read).
void ServeStatisticTag(CScanTag& record, Statistic statistic, Statistics& statistics, std::size_t device);

}  // namespace nx::toyopuc
