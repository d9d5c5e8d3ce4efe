/*
 * Queues reports at the back in Add and takes them from the front in Pop. Add tests a report
 * against the sampling rate, then for a change, and only then makes room for it. A sample owns its
 * VARIANT until Pop moves it out or the buffer clears it.
 */
#include "server/opc/groups/sample_buffer.h"

#include <algorithm>

#include "server/opc/groups/deadband.h"

namespace nx::opc {
namespace {

ULONGLONG Ticks(const FILETIME& time) { return (ULONGLONG{time.dwHighDateTime} << 32) | time.dwLowDateTime; }

// The distance of two times in milliseconds, at most 0xFFFFFFFF.
DWORD MillisecondsBetween(const FILETIME& a, const FILETIME& b) {
  const ULONGLONG first = Ticks(a);
  const ULONGLONG second = Ticks(b);
  // Time stamps count units of 100 ns, 10,000 to the millisecond, and the rest is cut off:
  // 2,509,999 units give 250.
  const ULONGLONG distance = (first > second ? first - second : second - first) / 10000;
  return static_cast<DWORD>(std::min<ULONGLONG>(distance, 0xFFFFFFFF));
}

}  // namespace

SampleBuffer::~SampleBuffer() {
  for (Sample& sample : m_samples) VariantClear(&sample.value);
}

bool SampleBuffer::Add(const VARIANT* value, WORD quality, const FILETIME& time, double deadband, double low,
                       double high) {
  if (!m_samples.empty()) {
    Sample& newest = m_samples.back();
    // The distance has no sign, so a report stamped shortly before the newest sample is dropped
    // too. At a rate of 500, one 499 ms away is dropped and one 500 ms away goes on.
    if (MillisecondsBetween(time, newest.time) < m_samplingRate) return false;
    const bool changed =
        quality != newest.quality || (value != nullptr && ExceedsDeadband(*value, newest.value, deadband, low, high));
    if (!changed) {
      // The next distance counts from this time, but the queued value stays, so slow drift still
      // adds up against the deadband.
      newest.time = time;
      return false;
    }
  }
  if (m_samples.size() >= kMaxSamples) {
    VariantClear(&m_samples.front().value);
    m_samples.pop_front();
    m_overflowed = true;
  }
  Sample& sample = m_samples.emplace_back();
  if (value != nullptr) VariantCopy(&sample.value, value);
  sample.quality = quality;
  sample.time = time;
  return true;
}

bool SampleBuffer::Pop(VARIANT& value, WORD& quality, FILETIME& time) {
  if (m_samples.empty()) return false;
  Sample& oldest = m_samples.front();
  VariantClear(&value);
  value = oldest.value;  // moved: the record is dropped without clearing
  quality = oldest.quality;
  time = oldest.time;
  m_samples.pop_front();
  return true;
}

}  // namespace nx::opc
