// The register tables of the two Toshiba drivers: the register names (25 on the Ethernet
// driver, 23 on the serial driver, which has no D bits and no double-word view), their kinds,
// and the models of each driver with the highest number of every register (0: the model has no
// such register), the frames' dialect and whether counters and timers carry their contacts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "drivers/protocols/toshiba/frames.h"

namespace nx::toshiba {

enum class ToshibaDriver : std::uint8_t { Ethernet, Serial };

// Every register name of either driver, in the Ethernet driver's order.
enum class Name : std::uint8_t {
  C,
  CContact,
  T,
  TContact,
  D,
  DBit,
  F,
  W,
  X,
  XW,
  Y,
  YW,
  R,
  RW,
  DW,
  S,
  SW,
  I,
  IW,
  L,
  LW,
  O,
  OW,
  Z,
  ZW
};
inline constexpr std::size_t kNameCount = 25;

// The name as typed ("C.", "D" for the D bit too).
std::u16string_view TextOf(Name name);
// The name's register type in the driver's table; nothing where the driver has no such name.
std::optional<std::uint8_t> TypeOf(ToshibaDriver driver, Name name);
// The name of a driver's register type.
std::optional<Name> NameOfType(ToshibaDriver driver, std::uint8_t type);

// I, IW, O and OW as the X, XW, Y and YW they are; every other name as it is.
Name Remapped(Name name);
// The register a frame names for the (remapped) name.
Register FrameRegisterOf(Name name);
// X, Y, R, S, I, L, O and Z (with a bit digit); the D bit is not among them.
bool IsBitName(Name name);
bool IsContact(Name name);
bool IsCounterOrTimer(Name name);

struct ToshibaModel {
  std::u16string_view name;
  const Dialect* dialect;
  bool contacts;  // counters and timers carry their contacts (status elements)
  std::array<std::uint16_t, kNameCount> maxima;
  // Device IDs and devices (the serial driver's; the Ethernet driver's IDs are addresses).
  int minId;
  int maxId;
  int maxDevices;

  std::uint16_t MaxOf(Name name) const { return maxima[static_cast<std::size_t>(name)]; }
};

std::span<const ToshibaModel> ModelsOf(ToshibaDriver driver);
// The index of a model by name, case ignored.
std::optional<std::size_t> ModelIndexOf(ToshibaDriver driver, std::u16string_view name);

}  // namespace nx::toshiba
