// Device IDs of the serial driver: the DF1 station address of a controller on the line, which
// must not be the channel's own station number.
#pragma once

#include <string_view>

namespace nx::serlink {

struct DeviceIdCheck {
  bool valid = false;
  bool conflictsWithStation = false;  // the ID is the channel's own station number
  int id = 0;
};

// The ID is the text's leading integer value, 0-255, and not `channelStation`.
DeviceIdCheck CheckDeviceId(std::u16string_view text, int channelStation);

}  // namespace nx::serlink
