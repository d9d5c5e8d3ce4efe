// The requests of the serial MELSEC driver, framed for its device's series: which devices a
// request reads or writes (its head device and points), the computer-link command of the A
// series (word or bit units, normal or extended), and the data of writes as the block holds it
// (little-endian words).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "drivers/protocols/melsec/four_c_frames.h"

namespace nx::mitsubishi {

struct SerialRoute {
  bool aSeries = false;
  protocols::melsec::FourCRoute route;
};

struct SerialRequest {
  int device = 0;
  std::uint32_t start = 0;  // a bit number on bit devices, else a word number
  std::uint32_t words = 0;
  bool write = false;
  bool bitWrite = false;           // one point of a bit device
  bool on = false;                 // the bit write's state
  std::vector<std::uint8_t> data;  // little-endian words of a word write
};

// The frame of the request; `bitUnits` tells that an A-series read answers in bit units.
std::vector<std::uint8_t> SerialFrame(const SerialRoute& route, const SerialRequest& request, bool& bitUnits);

// The points a request spans in its device's addresses (bits on bit devices).
std::uint32_t SpanPoints(const SerialRequest& request);

}  // namespace nx::mitsubishi
