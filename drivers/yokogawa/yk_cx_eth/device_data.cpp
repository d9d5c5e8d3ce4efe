/*
 * Widens number ranges and turns channel or loop numbers into record pointers, null when a number
 * is outside its table.
 */
#include "drivers/yokogawa/yk_cx_eth/device_data.h"

namespace nx::yokogawa::yk_cx_eth {

void NumberRange::Take(int number) {
  if (first < 0 || number < first) first = number;
  if (last < 0 || number > last) last = number;
}

const ChannelRecord* DeviceData::Channel(int number) const {
  // Numbers index directly, 60 being the last slot; slot 0 exists but is never returned.
  return number >= 1 && number <= kHighestCxChannel ? &channels[static_cast<std::size_t>(number)] : nullptr;
}

const LoopRecord* DeviceData::Loop(int number, bool external) const {
  const int slots = external ? kExternalLoopSlots : kInternalLoopSlots;
  if (number < 1 || number > slots) return nullptr;
  return external ? &externalLoops[static_cast<std::size_t>(number)] : &loops[static_cast<std::size_t>(number)];
}

}  // namespace nx::yokogawa::yk_cx_eth
