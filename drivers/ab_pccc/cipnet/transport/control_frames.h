// The whole frames of a connection's set-up and shut-down steps: Register and UnRegister
// Session, and Forward Open and Forward Close in SendRRData, with the connection path, timing
// and connection parameters each model family gets.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/protocols/enip/connection_manager.h"

namespace nx::cipnet {

// What a connection's Forward Open and Forward Close are made of.
struct ConnectionFrameSettings {
  int model = 0;
  std::vector<std::uint8_t> route;         // the device's routing path
  std::uint8_t dhPlusInstance = 0;         // DH+ gateways: the instance of the gateway's class 0xA6
  bool controlNetConnectionPoint = false;  // the registry's "CNGatewayConnPoint"
  std::uint8_t timeoutMultiplier = 0;      // the device settings' code for the RPI below
};

// The RPI (microseconds) of a model's Forward Open: 8 s for ENI modules, 2 s for the others.
std::uint32_t ForwardOpenRpi(int model);

std::vector<std::uint8_t> BuildForwardOpenFrame(std::uint32_t session, std::uint16_t sequence,
                                                const enip::ConnectionTriple& triple,
                                                const ConnectionFrameSettings& settings);
std::vector<std::uint8_t> BuildForwardCloseFrame(std::uint32_t session, std::uint16_t sequence,
                                                 const enip::ConnectionTriple& triple,
                                                 const ConnectionFrameSettings& settings);

}  // namespace nx::cipnet
