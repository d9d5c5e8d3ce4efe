// The CNC frames of the CNC Ethernet driver's device requests (the shared request model,
// drivers/mitsubishi/common/melsec_requests.h): a batch read, a batch word write, and the
// one-bit write of a Boolean on a bit device, with points counted in bits on the bit devices
// and in words on the others; and the texts of the read failure messages.
#pragma once

#include <cstdint>
#include <string>

#include "drivers/mitsubishi/common/melsec_requests.h"
#include "drivers/protocols/melsec/cnc_frames.h"

namespace nx::mitsubishi::mel_cnc_eth {

melsec::CncRequest CncFrameOf(const MelsecRequest& request, const melsec::CncRoute& route, std::uint8_t transaction);

// The points of a read as its failure message counts them: words, times 16 on a bit device.
int ReadPoints(const MelsecRequest& request);

// A block's start as its failure message names it: the device and its number, four hexadecimal
// digits on X, Y, SB, B, SW and W, four decimal ones on the others.
std::string BlockStartText(const MelsecRequest& request);

}  // namespace nx::mitsubishi::mel_cnc_eth
