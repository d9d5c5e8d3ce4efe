// The driver's network adapter objects, one for every entry of the computer's adapter list
// ("Default" among them), shared by every channel: built at driver start when an entry has an
// address, built again on demand while they are not, and freed at driver stop. "Default" binds
// to the computer's first address. A channel asks for its adapters by name, each pass; an
// adapter is opened (its socket bound) when it is first asked for, and again after a failed bind.
//
// Threads: any; the adapter objects are under the driver-wide adapter lock.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drivers/kit/transport/event_loop.h"
#include "drivers/plc_protocols/drv_triconex_tcp/adapter_list.h"
#include "drivers/plc_protocols/drv_triconex_tcp/network_adapter.h"
#include "platform/net/interfaces.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::triconex {

// Between the channel table and an adapter's own lock.
inline constexpr auto kDriverAdaptersLevel = static_cast<sync::LockLevel>(112);

class DriverAdapters {
 public:
  using Interfaces = std::function<std::vector<net::IPv4Interface>()>;

  // `interfaces` lists the computer's addresses (tests give their own); `port` 1500 but in tests.
  explicit DriverAdapters(Interfaces interfaces = net::ListIPv4Interfaces, std::uint16_t port = kCmPort);
  ~DriverAdapters();
  DriverAdapters(const DriverAdapters&) = delete;
  DriverAdapters& operator=(const DriverAdapters&) = delete;

  // Builds the adapter objects when they are not built; whether they are.
  bool Build();
  // The adapter of that name, opened; null when there is none or it cannot be bound.
  NetworkAdapter* Open(const std::u16string& name);
  // The adapter list as the objects were built from it.
  std::vector<AdapterEntry> List() const;

 private:
  const Interfaces m_interfaces;
  const std::uint16_t m_port;
  kit::EventLoop m_loop;
  bool m_loopStarted = false;
  mutable sync::OrderedMutex m_lock{kDriverAdaptersLevel};
  std::vector<AdapterEntry> m_list;
  std::vector<std::unique_ptr<NetworkAdapter>> m_adapters;
};

}  // namespace nx::triconex
