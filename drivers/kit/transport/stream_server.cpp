/*
 * Admits each accepted socket to a slot, runs the serving routine on a thread for it, and keeps
 * the connection object until that thread has been joined. AcceptLoop hands sockets to Admit,
 * whose thread calls m_serve and then EndConnection; a finished connection is erased by the next
 * Admit or by Stop. m_lock guards the slots and the connection list across the accept thread, the
 * connection threads and callers. An end is recorded in m_end, after which reads and sends fail
 * without touching the socket.
 */
#include "drivers/kit/transport/stream_server.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "platform/net/socket_errors.h"

namespace nx::kit {
namespace {

constexpr std::size_t kSkipPiece = 64;

}  // namespace

// ---- StreamConnection ----------------------------------------------------------------------

StreamConnection::Received StreamConnection::Receive(std::span<std::uint8_t> buffer, std::size_t& received,
                                                     net::Timeout wait) {
  received = 0;
  if (m_end != ConnectionEnd::None) return Received::Ended;
  net::Timeout limit = wait;
  bool idleBound = false;
  if (m_server->m_settings.idleClose >= net::Timeout::zero()) {
    const net::Timeout idleLeft = m_idle.Remaining();
    // The shorter limit wins, and a tie goes to the idle time; a negative wait means no limit.
    // With 300 ms of idle time left, a wait of 1000 is cut to 300 and its expiry ends the
    // connection, while a wait of 200 only reports TimedOut.
    if (limit < net::Timeout::zero() || idleLeft <= limit) {
      limit = idleLeft;
      idleBound = true;
    }
  }
  const int error = m_socket.Receive(buffer.data(), buffer.size(), received, limit, &m_server->StopEvent());
  if (error == 0 && received > 0) {
    // Received bytes alone restart the idle time; sending does not extend it.
    m_idle = net::Deadline(m_server->m_settings.idleClose);
    return Received::Data;
  }
  if (error == WSAETIMEDOUT && !idleBound) return Received::TimedOut;
  Finish(error == WSAETIMEDOUT ? ConnectionEnd::Idle : error == 0 ? ConnectionEnd::PeerClosed : ConnectionEnd::Failed);
  return Received::Ended;
}

// No wait is passed on, so only the idle time bounds a silent peer, and each piece that arrives
// restarts it. An empty buffer succeeds without a read.
bool StreamConnection::ReadExactly(std::span<std::uint8_t> buffer) {
  std::size_t have = 0;
  while (have < buffer.size()) {
    std::size_t received = 0;
    if (Receive(buffer.subspan(have), received) != Received::Data) return false;
    have += received;
  }
  return true;
}

bool StreamConnection::Skip(std::size_t count) {
  std::array<std::uint8_t, kSkipPiece> piece{};
  while (count > 0) {
    // A skip of 150 bytes reads 64, 64 and 22, so the count never sizes the buffer.
    const std::size_t size = std::min(count, piece.size());
    if (!ReadExactly(std::span(piece).first(size))) return false;
    count -= size;
  }
  return true;
}

bool StreamConnection::SendAll(std::span<const std::uint8_t> data, net::Timeout limit) {
  if (m_end != ConnectionEnd::None) return false;
  std::size_t sent = 0;
  if (m_socket.SendAll(data.data(), data.size(), sent, limit, &m_server->StopEvent()) == 0) return true;
  // Part of the data may already be out, so the stream cannot be resumed and the connection ends.
  Finish(ConnectionEnd::Failed);
  return false;
}

// A replacement or a stop shuts the socket down under the reads: they end as a close or a
// failure would, and the real cause is taken from the server's state.
void StreamConnection::Finish(ConnectionEnd end) {
  // A stop takes precedence when the connection was also replaced.
  if (m_server->m_listener.Stopping()) {
    end = ConnectionEnd::Stopped;
  } else if (m_replaced) {
    end = ConnectionEnd::Replaced;
  }
  m_end = end;
}

// ---- StreamServer --------------------------------------------------------------------------

StreamServer::StreamServer(Serve serve) : m_serve(std::move(serve)) {}

StreamServer::~StreamServer() { Stop(); }

bool StreamServer::Start(const StreamServerSettings& settings) {
  // Joins the old threads before m_settings changes, because Receive reads it without the lock.
  Stop();
  m_settings = settings;
  // ChooseSlot needs at least one slot to pick from, so a setting of 0 becomes 1.
  m_settings.slots = std::max<std::size_t>(settings.slots, 1);
  {
    std::lock_guard lock(m_lock);
    m_slots.assign(m_settings.slots, Slot{});
  }
  return m_listener.Start(settings.listen, [this](net::Socket& listener) { AcceptLoop(listener); });
}

bool StreamServer::Stop(net::Timeout bound) {
  const net::Deadline deadline(bound);
  // Accepting ends first, so no connection can join the list while the ones below are being ended.
  if (!m_listener.Stop(deadline)) return false;
  std::vector<StreamConnection*> ending;
  {
    std::lock_guard lock(m_lock);
    // Accepted generations start at 1, so a cleared slot's 0 matches no connection that ends
    // later.
    m_slots.assign(m_slots.size(), Slot{});
    for (auto& connection : m_connections) {
      if (!connection->m_finished) connection->m_socket.Shutdown(net::ShutdownHow::Both);
      ending.push_back(connection.get());
    }
  }
  bool ended = true;
  // Joined without the lock, which EndConnection needs to finish. Join stands before `&& ended` so
  // that one late thread does not keep the others from being joined.
  for (StreamConnection* connection : ending) ended = connection->m_thread.Join(JoinBound(deadline)) && ended;
  std::lock_guard lock(m_lock);
  m_connections.remove_if([](const auto& connection) { return !connection->m_thread.Owned(); });
  return ended;
}

std::size_t StreamServer::LiveConnections() {
  // A replaced connection whose routine still runs is not counted, as its slot has passed on.
  std::lock_guard lock(m_lock);
  return static_cast<std::size_t>(
      std::count_if(m_slots.begin(), m_slots.end(), [](const Slot& slot) { return slot.connection != nullptr; }));
}

void StreamServer::AcceptLoop(net::Socket& listener) {
  for (;;) {
    net::Socket socket;
    net::Endpoint peer;
    if (listener.Accept(socket, &peer, net::kNoTimeLimit, &StopEvent()) != 0) return;
    Admit(std::move(socket), peer);
  }
}

void StreamServer::Admit(net::Socket socket, const net::Endpoint& peer) {
  std::lock_guard lock(m_lock);
  ReapFinished();
  const std::size_t slot = ChooseSlot();
  if (StreamConnection* replaced = m_slots[slot].connection) {
    // Set before the shutdown, so that a read it wakes finds the cause in Finish. Only receiving
    // is shut down.
    replaced->m_replaced = true;
    replaced->m_socket.Shutdown(net::ShutdownHow::Receive);
  }
  auto connection = std::make_unique<StreamConnection>();
  connection->m_server = this;
  connection->m_socket = std::move(socket);
  connection->m_peer = peer;
  connection->m_slot = slot;
  connection->m_generation = ++m_accepted;
  connection->m_idle = net::Deadline(m_settings.idleClose);
  StreamConnection& started = *connection;
  // The slot and the list entry are complete before the thread starts, and EndConnection waits for
  // the lock held here even if the routine returns at once.
  m_slots[slot] = {&started, started.m_generation};
  m_connections.push_back(std::move(connection));
  // Without a thread the connection is not served: it closes at once.
  if (!started.m_thread.Start([this, &started] {
        m_serve(started);
        EndConnection(started);
      })) {
    m_slots[slot] = Slot{};
    m_connections.pop_back();
  }
}

// A free slot, or when all are taken the one whose connection was accepted earliest.
std::size_t StreamServer::ChooseSlot() {
  const auto freeSlot =
      std::find_if(m_slots.begin(), m_slots.end(), [](const Slot& slot) { return slot.connection == nullptr; });
  if (freeSlot != m_slots.end()) return static_cast<std::size_t>(freeSlot - m_slots.begin());
  // Generations only grow, so the smallest is the earliest: 5, 3, 4 picks index 1.
  const auto oldest = std::min_element(m_slots.begin(), m_slots.end(),
                                       [](const Slot& a, const Slot& b) { return a.generation < b.generation; });
  return static_cast<std::size_t>(oldest - m_slots.begin());
}

// Called with m_lock held. The join cannot deadlock: m_finished is set as EndConnection's last
// step under that lock, so the thread no longer needs it.
void StreamServer::ReapFinished() {
  for (auto it = m_connections.begin(); it != m_connections.end();) {
    if ((*it)->m_finished) {
      (*it)->m_thread.Join(INFINITE);
      it = m_connections.erase(it);
    } else {
      ++it;
    }
  }
}

void StreamServer::EndConnection(StreamConnection& connection) {
  std::lock_guard lock(m_lock);
  // The slot is freed only by the generation that holds it, never by one it replaced.
  if (connection.m_slot < m_slots.size() && m_slots[connection.m_slot].generation == connection.m_generation) {
    m_slots[connection.m_slot] = Slot{};
  }
  // An end recorded earlier by Finish is kept.
  if (connection.m_end == ConnectionEnd::None) connection.m_end = ConnectionEnd::Closed;
  connection.m_socket.Close();
  connection.m_finished = true;
}

}  // namespace nx::kit
