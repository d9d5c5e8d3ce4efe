// One network adapter of the computer as the Triconex driver uses it: a datagram socket bound
// to the adapter's address and port 1500 (the kit's DatagramNode, on the driver's event loop),
// shared by every node of every channel that sends on the adapter. A datagram is handed to
// every node registered for its sender (a CM's address and port 1500); several nodes may share
// a CM. A bind failure is logged once, until a bind succeeds again.
//
// Threads: Register, Unregister, Open and SendTo from any thread but the loop's (they wait for
// it); the datagrams reach the nodes on the loop's thread. The adapter's lock guards the
// registrations.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "drivers/kit/transport/datagram_node.h"
#include "drivers/kit/transport/event_loop.h"
#include "drivers/plc_protocols/drv_triconex_tcp/node.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::triconex {

inline constexpr std::uint16_t kCmPort = 1500;

class NetworkAdapter final {
 public:
  using LogBindFailure = std::function<void(const std::u16string& where)>;

  // `localAddress` in host byte order; `port` 1500 but in tests.
  NetworkAdapter(kit::EventLoop& loop, std::u16string name, std::uint32_t localAddress, LogBindFailure log,
                 std::uint16_t port = kCmPort);
  ~NetworkAdapter();
  NetworkAdapter(const NetworkAdapter&) = delete;
  NetworkAdapter& operator=(const NetworkAdapter&) = delete;

  const std::u16string& Name() const { return m_name; }
  std::uint32_t LocalAddress() const { return m_local; }

  // Binds the socket when it is not bound yet; whether it is.
  bool Open();
  bool IsOpen() const;
  // Datagrams from (cm, port) go to the node as arrived on `network`.
  bool Register(TriconexNode& node, Network network, std::uint32_t cm);
  void Unregister(TriconexNode& node, Network network, std::uint32_t cm);
  bool SendTo(std::uint32_t cm, std::span<const std::uint8_t> datagram);

 private:
  // The nodes registered for one CM address.
  class CmRoute final : public kit::DatagramReceiver {
   public:
    explicit CmRoute(NetworkAdapter& adapter) : m_adapter(adapter) {}
    void OnDatagram(const net::Endpoint& from, std::span<const std::uint8_t> datagram) override;
    std::vector<std::pair<TriconexNode*, Network>> nodes;  // under the adapter's lock

   private:
    NetworkAdapter& m_adapter;
  };

  kit::EventLoop& m_loop;
  const std::u16string m_name;
  const std::uint32_t m_local;
  const std::uint16_t m_port;
  const LogBindFailure m_log;
  kit::DatagramNode m_node;
  bool m_reportBindFailure = true;  // on the loop's thread
  mutable sync::OrderedMutex m_lock{sync::LockLevel::kDriverRegistry};
  std::map<std::uint32_t, std::unique_ptr<CmRoute>> m_routes;
};

}  // namespace nx::triconex
