// Device IDs of the card driver: the station number of a PLC on the channel's network, which
// must not be the card's own station.
#pragma once

#include <string_view>

namespace nx::cardnet {

struct CardNetworkOfChannel {
  int network = 0;       // DH+ or DH-485
  int cardStation = -1;  // the card's own station address
};

struct DeviceIdCheck {
  bool valid = false;
  bool conflictsWithCard = false;  // the ID is the card's station address
  int id = 0;
};

// The ID is the text's integer value: 0-63 on DH+, 0-31 on DH-485, and not the card's station.
DeviceIdCheck CheckDeviceId(std::u16string_view text, const CardNetworkOfChannel& channel);

}  // namespace nx::cardnet
