// The listener controllers push PCCC data to: a TCP port on which each connection is served on
// a thread of its own, at most 256 at a time (the one accepted earliest gives its slot to a
// newcomer), and closed once it has been silent for the idle time. Each request's first byte
// picks its form: 1 is the 28-byte encapsulation, anything else EtherNet/IP. Both carry the
// PLC-2 reads and writes of the data table; a malformed request closes its connection (with
// status 3 first on EtherNet/IP), and nothing else is lost.
#pragma once

#include <cstdint>
#include <mutex>
#include <random>

#include "drivers/ab_pccc/pcccserve/data_table.h"
#include "drivers/kit/transport/stream_server.h"
#include "platform/net/io_wait.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::pcccserve {

inline constexpr std::size_t kConnectionSlots = 256;
// The room for what follows an EtherNet/IP header.
inline constexpr std::size_t kEnipBodyRoom = 1024;

class UnsolicitedServer {
 public:
  explicit UnsolicitedServer(DataTable& table);
  ~UnsolicitedServer();
  UnsolicitedServer(const UnsolicitedServer&) = delete;
  UnsolicitedServer& operator=(const UnsolicitedServer&) = delete;

  // Listens on `port` of every local address; `idle` kNoTimeLimit: never closed for silence.
  bool Start(std::uint16_t port, net::Timeout idle);
  void Stop();
  std::uint16_t Port() { return m_server.Port(); }
  std::size_t LiveConnections() { return m_server.LiveConnections(); }

 private:
  void Serve(kit::StreamConnection& connection);
  // One request of either form, its first four bytes in hand; false: the connection ends.
  bool ServeEncapsulated(kit::StreamConnection& connection, std::span<const std::uint8_t> head);
  bool ServeEnip(kit::StreamConnection& connection, std::span<const std::uint8_t> head);
  std::uint32_t NewSession();

  DataTable& m_table;
  sync::OrderedMutex m_sessionLock{sync::LockLevel::kDriverLeaf};
  std::minstd_rand m_sessions;
  kit::StreamServer m_server;
};

}  // namespace nx::pcccserve
