// The ADS library's process-wide state: the AMS port opened, the routes read when it opened,
// one connection per target computer shared by every calling thread, and the time-out of
// every call, which the last set-timeout call gives the whole process.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <span>

#include "drivers/twincat_optilogic/common/tcads/ads_connection.h"
#include "drivers/twincat_optilogic/common/tcads/ams_routes.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

namespace nx::tcads {

class AdsClient {
 public:
  static constexpr DWORD kDefaultTimeoutMs = 5000;
  // The AMS port of this process, as the calls' source.
  static constexpr std::uint16_t kLocalPort = 32905;

  AdsClient() = default;
  AdsClient(const AdsClient&) = delete;
  AdsClient& operator=(const AdsClient&) = delete;

  // Opens the port (the routes read anew on the first open) and returns its number; every
  // open needs its close, and the last close ends the connections.
  LONG PortOpen();
  LONG PortClose();
  LONG SetTimeout(LONG milliseconds);

  // `address`: the target's 8-byte AMS address. 0 or an error code (ads_connection.h).
  LONG Read(const void* address, ULONG group, ULONG offset, ULONG length, void* data);
  LONG Write(const void* address, ULONG group, ULONG offset, ULONG length, const void* data);
  LONG ReadWrite(const void* address, ULONG group, ULONG offset, ULONG readLength, void* readData, ULONG writeLength,
                 const void* writeData);

 private:
  LONG Call(const void* address, std::uint16_t command, std::span<const std::uint8_t> data,
            std::span<std::uint8_t> into);

  sync::OrderedMutex m_mutex{sync::LockLevel::kDriverLibrary};
  int m_opened = 0;                                                       // under m_mutex
  AmsRoutes m_routes;                                                     // under m_mutex
  std::map<std::uint64_t, std::shared_ptr<AdsConnection>> m_connections;  // under m_mutex, by host
  std::atomic<DWORD> m_timeoutMs{kDefaultTimeoutMs};
};

}  // namespace nx::tcads
