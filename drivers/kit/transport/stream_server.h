// A TCP listener for drivers that devices or masters connect to. It accepts on one thread and
// serves each connection on a thread of its own with the driver's routine. At most `slots`
// connections are served at once: a connection that finds every slot taken replaces the one
// accepted earliest, whose reads end at once. Each slot counts its generation, so a connection
// that was replaced never frees the slot of the one that took its place.
//
// A connection that receives nothing for the idle time is closed. Binding is ListeningSocket's:
// a failure reported once, and tried again when asked. A new Start (another port or address)
// first stops the server and closes every connection.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <span>
#include <vector>

#include "drivers/kit/transport/listening_socket.h"
#include "platform/net/socket.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"

namespace nx::kit {

// Why a connection ended: None while it is served; Closed when the serving routine returned
// on its own.
enum class ConnectionEnd { None, Closed, PeerClosed, Failed, Idle, Replaced, Stopped };

struct StreamServerSettings {
  ListenSettings listen;
  std::size_t slots = 1;
  // A connection that receives nothing for this long is closed; kNoTimeLimit: never.
  net::Timeout idleClose = net::kNoTimeLimit;
};

class StreamServer;

// One accepted connection, handed to the serving routine on its own thread.
class StreamConnection {
 public:
  enum class Received { Data, TimedOut, Ended };

  const net::Endpoint& Peer() const { return m_peer; }
  std::size_t Slot() const { return m_slot; }
  // The generation of its slot: the server-wide number of its acceptance, counted from 1.
  std::uint64_t Generation() const { return m_generation; }
  // Why the connection ended; None while it is served.
  ConnectionEnd End() const { return m_end; }

  // Waits up to `wait` for bytes and takes what is there. Ended when the peer closed, the
  // receive failed, the connection was idle too long, was replaced or the server stops.
  Received Receive(std::span<std::uint8_t> buffer, std::size_t& received, net::Timeout wait = net::kNoTimeLimit);
  // Exactly buffer.size() bytes; false once the connection ended.
  bool ReadExactly(std::span<std::uint8_t> buffer);
  // Reads and drops `count` bytes; false once the connection ended.
  bool Skip(std::size_t count);
  // Sends everything within `limit`; false (and the connection ended) when that fails.
  bool SendAll(std::span<const std::uint8_t> data, net::Timeout limit);

 private:
  friend class StreamServer;

  void Finish(ConnectionEnd end);

  StreamServer* m_server = nullptr;
  net::Socket m_socket;
  net::Endpoint m_peer;
  std::size_t m_slot = 0;
  std::uint64_t m_generation = 0;
  net::Deadline m_idle{net::kNoTimeLimit};
  ConnectionEnd m_end = ConnectionEnd::None;
  std::atomic<bool> m_replaced{false};
  bool m_finished = false;  // under the server's slot lock: the routine has returned
  nx::sync::OwnedThread m_thread;
};

class StreamServer {
 public:
  // Serves one connection until it returns; called on the connection's own thread, several
  // at a time. The connection is closed after it returns.
  using Serve = std::function<void(StreamConnection& connection)>;

  explicit StreamServer(Serve serve);
  ~StreamServer();
  StreamServer(const StreamServer&) = delete;
  StreamServer& operator=(const StreamServer&) = delete;

  // Stops a server that runs, then binds and listens. True when listening; with a bind retry
  // a failed bind also leaves the server running, listening as soon as a bind succeeds.
  bool Start(const StreamServerSettings& settings);
  // Stops accepting, ends every connection and joins every thread, waiting at most `bound`
  // in all; false when a thread had not ended by then (it is joined by the next Stop or the
  // destructor).
  bool Stop(net::Timeout bound = net::kNoTimeLimit);

  bool IsRunning() const { return m_listener.IsRunning(); }
  bool IsListening() { return m_listener.IsListening(); }
  // The port listened on (the one chosen when the settings asked for port 0).
  std::uint16_t Port() { return m_listener.Port(); }
  // Connections holding a slot now.
  std::size_t LiveConnections();
  // The wake event of the server's stop, for waits of the serving routine.
  const net::WakeEvent& StopEvent() const { return m_listener.StopEvent(); }

 private:
  friend class StreamConnection;

  void AcceptLoop(net::Socket& listener);
  void Admit(net::Socket socket, const net::Endpoint& peer);
  std::size_t ChooseSlot();
  void ReapFinished();
  void EndConnection(StreamConnection& connection);

  const Serve m_serve;
  StreamServerSettings m_settings;
  ListeningSocket m_listener{net::Protocol::Tcp};

  // A slot's connection and its generation (0 while free): the acceptance number of the
  // connection that holds it.
  struct Slot {
    StreamConnection* connection = nullptr;
    std::uint64_t generation = 0;
  };

  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kKitServerSlots};  // guards what follows
  std::vector<Slot> m_slots;
  std::list<std::unique_ptr<StreamConnection>> m_connections;  // every connection thread not yet joined
  std::uint64_t m_accepted = 0;
};

}  // namespace nx::kit
