// A CX recorder's link: the recorder library's link (one TCP connection a device, its state
// word of the start-up steps a connection owes, the reply's form) with what the CX said of
// itself. A close forgets what the device said but its loops, from the next greeting on; a reset
// of the link's state (its creation, a write to "RESET", a tag generation) reads the identity
// and the configuration again on the connection there is, keeping the math option, the
// range-source switch and the channels' and loops' records.
//
// Threads: the state word as the library's; the rest is read and written under the driver's
// channel table only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "drivers/protocols/yokogawa/binary_data.h"
#include "drivers/yokogawa/common/recorder/recorder_link.h"
#include "drivers/yokogawa/yk_cx_eth/device_data.h"

namespace nx::yokogawa::yk_cx_eth {

// The CX's own step: the loops' alarm switches ("AT?") to read before loop alarm set points.
inline constexpr std::uint32_t kAlarmSwitchesPending = 0x4000;

struct CxLinkParts : recorder::RecorderLinkCore {
  // A new connection: forget what the last one said, but the loops.
  void ForgetConnection();
  // The identity and configuration read again on this connection.
  void ResetState();

  DeviceData data;
  std::optional<DataTime> lastData;
  // The loop whose SP and PID numbers a set-point write left to read again; -1 none.
  int rereadLoop = -1;
};

using CxLink = kit::DeviceLink<CxLinkParts>;

}  // namespace nx::yokogawa::yk_cx_eth
