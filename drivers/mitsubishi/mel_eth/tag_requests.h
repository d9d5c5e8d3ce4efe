// The MC protocol frames of the MELSEC Ethernet driver's device requests (the shared request
// model, drivers/mitsubishi/common/melsec_requests.h): a batch read in words, a batch write in
// bits or words, in 3E frames to "Q Series" devices and 1E frames to the others, and the device
// texts of a refused range.
#pragma once

#include <cstdint>
#include <string>

#include "drivers/mitsubishi/common/melsec_requests.h"
#include "drivers/protocols/melsec/melsec_frames.h"

namespace nx::mitsubishi::mel_eth {

// What a request needs of its device and the driver.
struct MelEthTarget {
  MelsecSeries series = MelsecSeries::Q;
  melsec::Mc3eRoute route;  // 1E: the PC number only
  std::uint16_t monitoringTimer = 0;
  bool firstWordLow = true;
};

// The frame of the request; `extraWords` more words asked for by a read.
melsec::McRequest FrameOf(const MelsecRequest& request, const MelEthTarget& target, std::uint32_t extraWords = 0);

// The device texts of the range read or written, for the refusal message: the head, and one
// past the last device (counted in bits on bit devices).
std::string FirstTextOf(const MelsecRequest& request, MelsecSeries series);
std::string EndTextOf(const MelsecRequest& request, MelsecSeries series);

}  // namespace nx::mitsubishi::mel_eth
