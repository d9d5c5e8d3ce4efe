#include "drivers/siemens/drv_s7_listen/s7_listener.h"

#include <array>
#include <vector>

namespace nx::s7listen {
namespace {

constexpr int kBacklog = 256;
// The rest of a packet whose first byte came must follow within this time.
constexpr net::Timeout kRestOfPacket{2000};
// An answer that cannot go out within this time is abandoned with its connection.
constexpr net::Timeout kSendLimit{5000};

bool ReadWithin(kit::StreamConnection& connection, std::span<std::uint8_t> into, net::Timeout limit) {
  const net::Deadline deadline(limit);
  std::size_t have = 0;
  while (have < into.size()) {
    std::size_t received = 0;
    if (connection.Receive(into.subspan(have), received, deadline.Remaining()) !=
        kit::StreamConnection::Received::Data) {
      return false;
    }
    have += received;
  }
  return true;
}

}  // namespace

S7Listener::S7Listener(ImageFinder finder, ListenerWatch watch)
    : m_finder(std::move(finder)),
      m_watch(std::move(watch)),
      m_server([this](kit::StreamConnection& connection) { Serve(connection); }) {}

bool S7Listener::Start(std::uint16_t port, net::Timeout bindRetry, std::function<void(int error)> onBindFailed) {
  kit::StreamServerSettings settings;
  settings.listen.local = {net::kAnyAddress, port};
  settings.listen.backlog = kBacklog;
  settings.listen.bindRetry = bindRetry;
  settings.listen.onBindFailed = std::move(onBindFailed);
  settings.slots = kMaxConnections;
  return m_server.Start(settings);
}

void S7Listener::Serve(kit::StreamConnection& connection) {
  ListenerSession session(m_finder);
  bool told = false;
  // The first refusal of the connection is told; a peer repeating it is not told again, and a
  // packet cut off by the listener's own stop or restart is none.
  const auto refuse = [&](FrameFault fault) {
    if (told || fault == FrameFault::None || !m_watch.refused) return;
    const kit::ConnectionEnd end = connection.End();
    if (end == kit::ConnectionEnd::Stopped || end == kit::ConnectionEnd::Replaced) return;
    told = true;
    m_watch.refused(connection.Peer(), fault);
  };
  std::vector<std::uint8_t> packet;
  std::array<std::uint8_t, protocols::s7::kTpktHeaderBytes> header{};
  // A packet's first byte may be long in coming; once it is there, the rest must follow.
  while (connection.ReadExactly(std::span(header).first(1))) {
    if (!ReadWithin(connection, std::span(header).subspan(1), kRestOfPacket)) return refuse(FrameFault::PacketCutOff);
    const std::size_t length = static_cast<std::size_t>(header[2]) << 8 | header[3];
    if (length < protocols::s7::kShortestTpkt || length > session.LongestPacket()) {
      return refuse(FrameFault::PacketLength);
    }
    packet.assign(header.begin(), header.end());
    packet.resize(length);
    if (!ReadWithin(connection, std::span(packet).subspan(header.size()), kRestOfPacket)) {
      return refuse(FrameFault::PacketCutOff);
    }
    if (m_watch.received) m_watch.received(packet);
    const ListenerSession::Answer answer = session.Handle(packet);
    refuse(answer.fault);
    if (answer.reply) {
      if (m_watch.sent) m_watch.sent(*answer.reply);
      if (!connection.SendAll(*answer.reply, kSendLimit)) return;
    }
    if (answer.close) return;
  }
}

}  // namespace nx::s7listen
