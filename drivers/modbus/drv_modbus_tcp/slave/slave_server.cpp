/*
 * Carries request PDUs from TCP connections or UDP datagrams to the handler and sends its answers
 * back in MBAP frames. A TCP connection loops in Serve until a read, skip or send fails, a header
 * ends the stream or the answer asks for closing; a datagram gets at most one reply. Buffers are
 * local to each call, so threads share only the handler and the servers.
 */
#include "drivers/modbus/drv_modbus_tcp/slave/slave_server.h"

#include <array>

#include "drivers/modbus/drv_modbus_tcp/slave/mbap_request.h"
#include "drivers/protocols/modbus/mbap_framing.h"

namespace nx::modbus_slave {
namespace {

constexpr int kBacklog = 32;
constexpr std::size_t kMaxDatagram = 512;
// A reply that cannot go out within this time is abandoned with its connection.
constexpr net::Timeout kSendLimit{5000};

}  // namespace

SlaveServer::SlaveServer(Handler handler)
    : m_handler(std::move(handler)),
      m_tcp([this](kit::StreamConnection& connection) { Serve(connection); }),
      m_udp([this](std::span<const std::uint8_t> datagram, const net::Endpoint& sender) {
        AnswerDatagram(datagram, sender);
      }) {}

// Stops the threads while all members still exist, since their callbacks use m_handler and m_udp.
SlaveServer::~SlaveServer() { Stop(); }

bool SlaveServer::Start(net::Protocol protocol, std::uint16_t port) {
  // Ends both servers, so a change of protocol never leaves the other one listening beside the new
  // one.
  Stop();
  if (protocol == net::Protocol::Udp) {
    kit::DatagramServerSettings settings;
    settings.listen.local = {net::kAnyAddress, port};
    settings.maxDatagram = kMaxDatagram;
    return m_udp.Start(settings);
  }
  kit::StreamServerSettings settings;
  settings.listen.local = {net::kAnyAddress, port};
  settings.slots = kMaxConnections;
  settings.listen.backlog = kBacklog;
  return m_tcp.Start(settings);
}

void SlaveServer::Stop() {
  // Every wait of the server's threads ends on the stop or on their socket's shutdown.
  m_tcp.Stop();
  m_udp.Stop();
}

void SlaveServer::Serve(kit::StreamConnection& connection) {
  std::array<std::uint8_t, modbus::kMbapHeaderLength> head{};
  std::array<std::uint8_t, kMaxRequestPdu> request{};
  modbus::ReplyPdu reply{};
  std::array<std::uint8_t, modbus::kMbapMaxAduLength> adu{};
  MbapRequestHeader header;
  while (connection.ReadExactly(head)) {
    // The result needs no check, as head is exactly one header long.
    ReadRequestHeader(head, header);
    if (header.EndsStream()) break;
    if (!header.Served()) {
      // Consumes the unserved PDU without a reply, so that the next read starts on a header.
      if (!connection.Skip(header.PduLength())) break;
      continue;
    }
    // Served() has limited the length to 511, the size of the request buffer.
    const std::span<std::uint8_t> pdu(request.data(), header.PduLength());
    if (!connection.ReadExactly(pdu)) break;
    const Answer answer = m_handler(pdu, connection.Peer().address, header.unit, reply);
    const std::size_t length = WrapReply(header, std::span(reply).first(answer.length), adu);
    if (length > 0 && !connection.SendAll(std::span(adu).first(length), kSendLimit)) break;
    // Tested after the send, so the requester still gets its exception reply.
    if (answer.closeConnection) break;
  }
}

void SlaveServer::AnswerDatagram(std::span<const std::uint8_t> datagram, const net::Endpoint& sender) {
  MbapRequestHeader header;
  // The header read must come first: it fails below 7 bytes, which keeps the subtraction from
  // wrapping. A 12-byte datagram leaves 5 bytes, so an announced PDU of 6 is dropped, while one of
  // 4 is served and the spare byte ignored.
  if (!ReadRequestHeader(datagram, header) || header.EndsStream() || header.protocol != 0 ||
      header.PduLength() > datagram.size() - modbus::kMbapHeaderLength) {
    return;
  }
  modbus::ReplyPdu reply{};
  std::array<std::uint8_t, modbus::kMbapMaxAduLength> adu{};
  const auto pdu = datagram.subspan(modbus::kMbapHeaderLength, header.PduLength());
  // With no connection to end, closeConnection has no effect here.
  const Answer answer = m_handler(pdu, sender.address, header.unit, reply);
  const std::size_t length = WrapReply(header, std::span(reply).first(answer.length), adu);
  if (length > 0) m_udp.SendTo(sender, std::span(adu).first(length));
}

}  // namespace nx::modbus_slave
