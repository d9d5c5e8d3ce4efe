// A Modbus Ethernet device ID in words: where the driver's requests go, and how to type the ID
// of another unit. Shown under the ID field, in the new-device summary and in the device's
// "not responding" event, since a typed address alone quietly means unit 0.
#pragma once

#include <string>
#include <string_view>

#include "drivers/modbus/drv_modbus_tcp/device_id.h"
#include "drivers/modbus/drv_modbus_tcp/models.h"

namespace nx::modbus_tcp {

struct IdInWords {
  std::u16string target;     // "unit 0 at 10.78.0.2"; empty when the text is no valid ID
  std::u16string howToType;  // how to type another unit, or, for no valid ID, the form of one
};

// Mailbox devices are not asked by the driver: nothing is said of their IDs.
IdInWords DescribeDeviceId(Model model, std::u16string_view text, const LocalHost& local);

}  // namespace nx::modbus_tcp
