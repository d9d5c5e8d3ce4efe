// The outcome of one fetch of a feed: success, the exchange's failures, the parser's.
#pragma once

#include <cstdint>

namespace nx::weather {

enum class FeedStatus : std::uint16_t {
  Ok = 0,
  SocketError = 1,      // 1506; the device in error
  NoConnection = 2,     // 1507; the device in error
  ConnectTimedOut = 3,  // 1508; the device in error
  NotResponding = 4,    // 1509; the device in error
  NotXml = 5,           // 1510
  MissingElement = 6,   // 1511
  NoData = 7,           // 1512
};

// Whether the status puts the device in error (the service unreachable or silent).
constexpr bool SetsDeviceError(FeedStatus status) {
  return status >= FeedStatus::SocketError && status <= FeedStatus::NotResponding;
}

}  // namespace nx::weather
