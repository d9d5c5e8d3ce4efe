/*
 * Serves the device end of a serial line on a thread. Start opens the pair's second end and
 * launches Serve, which gathers bytes, cuts them into requests and hands each to Answer; Answer
 * offers it to every station in line order and writes what they return. m_stop ends the waits in
 * both. Stations are held by pointer, so they must outlive this object.
 */
#include "tests/sim/pty.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "tests/sim/sockets.h"

namespace nx::sim {

PtyServer::PtyServer(Simulator& simulator) : m_line{&simulator} {}

PtyServer::PtyServer(std::vector<Simulator*> line) : m_line(std::move(line)) {}

PtyServer::~PtyServer() {
  // The thread reads and writes m_fd, so it is woken and joined before the descriptor closes.
  m_stop.Set();
  if (m_thread.joinable()) m_thread.join();
  if (m_fd >= 0) close(m_fd);
}

bool PtyServer::Start(std::string& why) {
  if (!m_pair.Start(why)) return false;
  m_fd = open(m_pair.PathB().c_str(), O_RDWR | O_NOCTTY);
  if (m_fd < 0) {
    why = "cannot open " + m_pair.PathB() + ": " + std::strerror(errno);
    return false;
  }
  termios settings{};
  tcgetattr(m_fd, &settings);
  // Raw mode keeps the terminal from echoing, holding bytes until a newline or translating
  // carriage returns in binary frames.
  cfmakeraw(&settings);
  tcsetattr(m_fd, TCSANOW, &settings);
  m_thread = std::thread([this] { Serve(); });
  return true;
}

void PtyServer::Serve() {
  Bytes pending;
  std::array<std::uint8_t, 4096> buffer;
  while (!m_stop.IsSet()) {
    int error = 0;
    if (net::WaitReady(m_fd, net::Direction::Read, net::kNoTimeLimit, &m_stop, error) != net::PollResult::Ready) {
      continue;
    }
    const ssize_t got = read(m_fd, buffer.data(), buffer.size());
    if (got <= 0) {  // the other end hung up: look again a little later
      std::vector<net::PollEntry> none;
      net::Poll(none, net::Timeout(10), &m_stop, error);
      continue;
    }
    pending.insert(pending.end(), buffer.begin(), buffer.begin() + got);
    // One read may hold several requests or part of one: two of 8 bytes and 3 bytes more give two
    // answers and leave 3 pending.
    for (;;) {
      const std::size_t length = m_line.front()->TheCodec().RequestLength(pending);
      if (length == 0 || length > pending.size()) break;
      const Bytes request(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(length));
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(length));
      if (!Answer(request)) return;
    }
  }
}

bool PtyServer::Answer(const Bytes& request) {
  for (Simulator* station : m_line) {
    for (const Piece& piece : station->Handle(request, SteadyMs())) {
      if (piece.afterMs > 0) {
        std::vector<net::PollEntry> none;
        int error = 0;
        if (net::Poll(none, net::Timeout(piece.afterMs), &m_stop, error) == net::PollResult::Woken) return false;
      }
      if (!piece.bytes.empty() && write(m_fd, piece.bytes.data(), piece.bytes.size()) < 0) return false;
      station->Sent(piece, SteadyMs());
      if (piece.hangUp) break;  // a serial line just stops
    }
  }
  return true;
}

}  // namespace nx::sim
