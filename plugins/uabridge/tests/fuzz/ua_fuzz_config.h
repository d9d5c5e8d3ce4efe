// What the uabridge fuzz targets share: a clock that moves on each reading, and server
// settings with small limits, so that every limit is reachable.
#pragma once

#include <cstdint>

#include "plugins/uabridge/channel/ua_clock.h"
#include "plugins/uabridge/server/server_config.h"

namespace nx::ua::fuzz {

class FuzzClock final : public UaClock {
 public:
  std::uint64_t SteadyMs() override { return now += 7; }
  DateTime Now() override { return 132000000000000000LL; }
  std::uint64_t now = 0;
};

inline ServerConfig SmallLimits() {
  ServerConfig config;
  config.connection.receiveBufferSize = 8192;
  config.connection.sendBufferSize = 8192;
  config.connection.maxMessageSize = 65536;
  config.connection.decode.maxAlloc = 1 << 20;
  config.connection.decode.maxArrayLength = 1000;
  config.maxSessionCount = 4;
  return config;
}

}  // namespace nx::ua::fuzz
