// The FX family of MELSEC PLCs as its drivers see it: the controllers, the devices they have
// with their number bases, default data types and access, the highest number of each device on
// each controller, and where each device's area lies in the memory that the programming port
// reads and writes by byte address (with the force address of its first bit). The programming
// port and the computer link each publish their own list of models over these controllers.
#pragma once

#include <cstdint>
#include <optional>

#include "common/values/datatype.h"

namespace nx::mitsubishi {

enum class FxController : std::uint8_t { FX, FX2C, FX0, FX0N, FX2N, FXOpen, FX3U };
inline constexpr int kFxControllerCount = 7;

// The devices. The first eleven, in this order, are every device the computer link reads.
enum class FxDevice : std::uint8_t {
  X,         // inputs (octal)
  Y,         // outputs (octal)
  M,         // auxiliary relays
  S,         // states
  T,         // timer values
  C,         // counter values (16-bit below 200, 32-bit from 200)
  TS,        // timer contacts
  CS,        // counter contacts
  D,         // data registers
  SpecialM,  // special relays, M8000 up
  SpecialD,  // special registers, D8000 up
  TR,        // timer TR bits
  CR,        // counter CR bits
  R,         // file registers
};
inline constexpr int kFxDeviceCount = 14;
inline constexpr int kFxComputerLinkDevices = 11;

// The first number of the special relays and registers.
inline constexpr int kFxSpecialBase = 8000;
// The first 32-bit counter.
inline constexpr int kFxFirstLongCounter = 200;
inline constexpr int kFxLastCounter = 255;

struct FxDeviceRow {
  const char* name;  // as typed in an address: "X", "TS", "M" (M8000 up), "D" (D8000 up)
  bool octal;        // the number is octal
  bool bits;         // a bit device (Boolean by default)
  DATATYPE defaultType;
  bool readOnly;
};

const FxDeviceRow& FxDeviceAt(FxDevice device);

// The highest number of `device` on `controller`; nothing where the controller has none.
std::optional<int> FxHighest(FxController controller, FxDevice device);

// An inclusive range of device numbers.
struct FxRange {
  int first = 0;
  int last = 0;
  bool Holds(int number) const { return number >= first && number <= last; }
};

// The 32-bit counters: 235-254 on FX0 and FX0N, 0-998 on "FX Open", 200-255 on the others.
FxRange FxLongCounters(FxController controller);

// Whether CS (and CR) also take the high-speed counters 235-254 above their table's limit
// (FX0 and FX0N).
bool FxHasHighSpeedCounterBits(FxController controller);

// Where a device's area lies in the programming port's memory.
struct FxMemoryArea {
  std::uint32_t byteStart = 0;
  // The force address of the area's first bit; nothing where the device is not forced bit by
  // bit (word devices, and the contacts, which are read only).
  std::optional<std::uint16_t> bitStart;
};

// The area of `device` on `controller` (FX, FX0 and FX0N share one map); nothing where the
// controller has no such device. C is its 16-bit counters' area.
std::optional<FxMemoryArea> FxProgramPortArea(FxController controller, FxDevice device);

// The byte address of the 32-bit counters (C200 up), on every controller.
inline constexpr std::uint32_t kFxLongCounterBytes = 0x0C00;
// What the programming port adds to a file register's byte address in its frames.
inline constexpr std::uint32_t kFxFileRegisterBase = 0x60000;

}  // namespace nx::mitsubishi
