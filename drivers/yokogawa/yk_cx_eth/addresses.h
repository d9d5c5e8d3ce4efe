// The CX Ethernet driver's tag addresses: the check of drv_IsAddressValid over the driver's
// tables and the device's model (the recorder library's check for the channel, math-range,
// communication-data and device items; the loops, digital points, relays and switches here),
// what a valid address names, the request type that reads it and the write command that writes
// it, and the canonical text it is kept as.
#pragma once

#include <string>
#include <string_view>

#include "drivers/yokogawa/common/recorder/address_tables.h"

namespace nx::yokogawa::yk_cx_eth {

// The points of one digital unit; a DI or DO number n is point n mod 100 of unit n / 100.
inline constexpr int kPointsPerUnit = 6;
inline constexpr int kLevels = 4;      // alarms and alarm set points of a channel or loop
inline constexpr int kPidNumbers = 8;  // of an internal loop

struct CxAddress {
  int model = -1;
  int kind = -1;
  int number = -1;       // the channel, loop, datum or point; -1: none ("CH.High")
  int channelItem = -1;  // a channel item, also one of a loop
  int loopItem = -1;
  int valueItem = -1;   // after "PV", "OUT" or "SP"
  int pidItem = -1;     // after "PID"
  int itemNumber = -1;  // the alarm or alarm set point
  int pidNumber = -1;
  int request = recorder::kNone;
  int writeCommand = recorder::kNone;
  int offset = 0;      // of the value in its record
  int dataNumber = 0;  // the record of a measured-data read: a channel, or a loop's PV, SP or OUT
  int dataType = -1;
  int access = 0;
};

// A check code of driver_hooks.h; the data type and access in and out, `address` filled when
// valid. `model` -1: a model the driver does not have, whose numbers are all out of range.
int CheckCxAddress(int model, std::u16string_view text, int& dataType, int& access, CxAddress& address);

std::u16string CanonicalCxText(const CxAddress& address);

}  // namespace nx::yokogawa::yk_cx_eth
