// A datagram socket that several devices of a channel share, on the channel's event loop
// (`DatagramNode`): bound to a fixed local port (with SO_REUSEADDR) or one of the system's
// choice, able to send before any peer has, and handing each datagram to the receiver set for
// its sender's address (routing by source), else to the default receiver. It sends broadcasts
// (SO_BROADCAST, to a subnet's broadcast address) and multicasts (a group joined and left on
// a chosen interface, a TTL); its own datagrams, which a broadcast or a looped multicast brings
// back to it, are dropped.
//
// `NodeClient` is one device's link over a node: its requests go out of the node's socket to
// the device (or a broadcast or multicast address), and the datagrams the node routes from the
// device's address are judged as a DatagramClient judges its own. Several devices of a node
// may have a request outstanding at once.
//
// Everything runs on the loop's thread; Open and Close from another thread wait for the loop.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "drivers/kit/transport/datagram_client.h"
#include "drivers/kit/transport/event_loop.h"
#include "drivers/kit/transport/link.h"
#include "platform/net/socket.h"

namespace nx::kit {

struct DatagramNodeSettings {
  net::Endpoint local{net::kAnyAddress, 0};  // a fixed port is bound with SO_REUSEADDR
  bool broadcast = false;                    // SO_BROADCAST
  // A group joined on Open (0: none) on the interface with `interfaceAddress`, which multicasts
  // go out on too (kAnyAddress: the system's choice).
  std::uint32_t multicastGroup = 0;
  std::uint32_t interfaceAddress = net::kAnyAddress;
  // Multicasts go out on `interfaceAddress` with the TTL even where no group is joined (a node
  // that only sends to groups).
  bool multicastSend = false;
  int multicastTtl = 1;
  // Multicasts sent reach the host's own members too (the node's own are dropped all the same).
  bool multicastLoop = true;
  std::size_t maxDatagram = 1500;  // a larger one is dropped
};

class DatagramReceiver {
 public:
  virtual void OnDatagram(const net::Endpoint& from, std::span<const std::uint8_t> datagram) = 0;

 protected:
  ~DatagramReceiver() = default;
};

class DatagramNode final : private IoHandler {
 public:
  DatagramNode(EventLoop& loop, const DatagramNodeSettings& settings);
  ~DatagramNode();
  DatagramNode(const DatagramNode&) = delete;
  DatagramNode& operator=(const DatagramNode&) = delete;

  // Opens and binds the socket, sets its options and joins the group: 0 or the Winsock error.
  int Open();
  // Closes the socket (leaving the group).
  void Close();
  bool IsOpen() const { return m_socket.IsOpen(); }
  // The address and port bound (the port the system chose).
  net::Endpoint Local() const { return m_local; }

  // On the loop's thread: `receiver` (null: none) gets every datagram from `address`, any port.
  void SetReceiver(std::uint32_t address, DatagramReceiver* receiver);
  void SetDefaultReceiver(DatagramReceiver* receiver) { m_default = receiver; }
  // On the loop's thread: one datagram to `to`; 0 or the Winsock error.
  int SendTo(const net::Endpoint& to, std::span<const std::uint8_t> datagram);
  // On the loop's thread: groups joined or left after Open.
  int Join(std::uint32_t group, std::uint32_t interfaceAddress);
  int Leave(std::uint32_t group, std::uint32_t interfaceAddress);

  // The node's own datagrams dropped so far, from any thread, for tests.
  std::uint64_t OwnDropped() const { return m_ownDropped.load(); }

 private:
  void OnReady(bool readable, bool writable) override;
  int OpenNow();
  void CloseNow();
  bool IsOwn(const net::Endpoint& from) const;

  EventLoop& m_loop;
  const DatagramNodeSettings m_settings;
  net::Socket m_socket;
  net::Endpoint m_local;
  std::vector<std::uint32_t> m_ownAddresses;  // this host's, host byte order
  std::unordered_map<std::uint32_t, DatagramReceiver*> m_receivers;
  DatagramReceiver* m_default = nullptr;
  std::vector<std::uint8_t> m_datagram;
  std::atomic<std::uint64_t> m_ownDropped{0};
};

class NodeClient final : public Link, private DatagramReceiver {
 public:
  // The device at `deviceAddress`, whose replies the node routes here.
  NodeClient(EventLoop& loop, DatagramNode& node, std::uint32_t deviceAddress, LinkOwner& owner, const Framer& framer,
             Matcher& matcher, const LinkRules& rules = DatagramRules());
  ~NodeClient();

 private:
  void OnReady(bool, bool) override {}
  bool Open() override;
  void OnOpened() override;
  void SendNow() override;
  bool OpenForPeriodic() override { return Open(); }
  bool TransportOpen() const override { return m_registered; }
  void CloseTransport() override;
  bool SendFrame(std::span<const std::uint8_t> frame) override;
  void OnDatagram(const net::Endpoint& from, std::span<const std::uint8_t> datagram) override;

  DatagramNode& m_node;
  const std::uint32_t m_device;
  bool m_registered = false;
};

}  // namespace nx::kit
