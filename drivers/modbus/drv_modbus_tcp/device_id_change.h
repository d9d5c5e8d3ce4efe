// Whether a device may take a new device ID: the text must be a valid ID, and a device in use
// may not change between a local slave ID and a remote one.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "drivers/modbus/drv_modbus_tcp/models.h"

namespace nx::modbus_tcp {

enum class IdChange {
  Accepted,
  Invalid,
  RemoteToSlaveInUse,  // the device was remote
  SlaveToRemoteInUse,  // the device was a local slave
};

struct IdChangeResult {
  IdChange outcome = IdChange::Invalid;
  DeviceId id;  // when accepted
  // When accepted for a device that had a real ID: the unit a local slave device moves to (its
  // map counts as accessed now, so that the communications time-out starts afresh).
  std::optional<std::uint8_t> newSlaveUnit;
};

// `currentId`: the device's ID now, none for a new device; a device still holding the default
// ID changes freely.
IdChangeResult CheckIdChange(std::u16string_view newText, Model model, std::optional<std::u16string_view> currentId,
                             bool inUse, const LocalHost& local);

}  // namespace nx::modbus_tcp
