// The ID each device number's last frame went to, for the FINS serial drivers, which open the
// link again (the abort frame, the start-up exchange) before a frame to a device whose unit,
// network or node changed.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "drivers/omron_toyopuc_toshiba/common/fins_serial/serial_device_id.h"

namespace nx::omron {

class LastDeviceIds {
 public:
  // Whether `id` is not the ID noted last for the device number (so also the first time, and
  // for a number out of range); notes it.
  bool Changed(int deviceNumber, const FinsSerialId& id);

 private:
  static constexpr std::size_t kDeviceNumbers = 32;

  std::array<std::optional<FinsSerialId>, kDeviceNumbers> m_last{};
};

}  // namespace nx::omron
