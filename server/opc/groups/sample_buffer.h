// An OPC item's buffer of samples (IOPCItemSamplingMgt): the reports that arrive between two
// callbacks of its group, at most one per sampling period, oldest first. A report closer to
// the newest sample than the sampling rate is dropped; one with the same quality and a value
// within the deadband of the newest sample only moves that sample's time.
//
// The buffer is bounded: at kMaxSamples the oldest sample gives way to the new one, so an item
// whose samples are never taken (an inactive group, no callback) keeps the latest period; the
// buffer remembers the loss until it is taken, so that the client can be told.
// Not locked: the item guards it with its own lock.
#pragma once

#include <cstddef>
#include <deque>
#include <utility>

#include "platform/com/variant.h"
#include "platform/win/time.h"

namespace nx::opc {

class SampleBuffer {
 public:
  static constexpr std::size_t kMaxSamples = 1000;

  explicit SampleBuffer(DWORD samplingRate) : m_samplingRate(samplingRate) {}
  ~SampleBuffer();
  SampleBuffer(const SampleBuffer&) = delete;
  SampleBuffer& operator=(const SampleBuffer&) = delete;

  void SetSamplingRate(DWORD milliseconds) { m_samplingRate = milliseconds; }
  // A report: a value (null for an invalidation) with its quality and time, compared with the
  // newest sample under the item's deadband and engineering range. True when it was queued.
  bool Add(const VARIANT* value, WORD quality, const FILETIME& time, double deadband, double low, double high);
  // Moves the oldest sample out; false when none is queued.
  bool Pop(VARIANT& value, WORD& quality, FILETIME& time);
  std::size_t Count() const { return m_samples.size(); }
  // Whether samples were dropped since the last call.
  bool TakeOverflow() { return std::exchange(m_overflowed, false); }

 private:
  struct Sample {
    VARIANT value{};
    WORD quality = 0;
    FILETIME time{};
  };

  DWORD m_samplingRate;
  std::deque<Sample> m_samples;
  bool m_overflowed = false;
};

}  // namespace nx::opc
