// The SNPX driver's attach timing for radio modems, from four values of its registry key read
// once at the start: a long break, a wait after it and a wait after the broadcast attach. A
// value a 32-bit signed number reads as negative counts as 0.
#pragma once

#include <cstdint>

namespace nx::ge {

struct SnpxRadioModem {
  bool on = false;                     // UsingRadioModem
  std::uint32_t breakMs = 0;           // LongBreakDuration
  std::uint32_t afterBreakMs = 0;      // T4
  std::uint32_t broadcastDelayMs = 0;  // SNPX_BroadcastDelay
};

SnpxRadioModem ReadSnpxRadioModem();

}  // namespace nx::ge
