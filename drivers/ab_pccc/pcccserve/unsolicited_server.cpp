/*
 * Reads requests from each accepted connection, answers them from the shared data table and sends
 * the replies back. The stream server runs Serve per connection; it takes four bytes, picks the
 * form by the first and passes them on as the start of the frame. Both forms then complete the
 * header, check the length before the body is read, get the answer and send it; a false result
 * ends the connection. Serving threads share the table and the session generator, which has its
 * own lock.
 */
#include "drivers/ab_pccc/pcccserve/unsolicited_server.h"

#include <array>
#include <vector>

#include "drivers/protocols/enip/encapsulation.h"
#include "drivers/protocols/enip/pccc_target.h"
#include "drivers/protocols/pccc/encapsulation.h"
#include "platform/win/clock.h"

namespace nx::pcccserve {
namespace {

namespace encap = pccc::encap;

constexpr net::Timeout kSendLimit{5000};
constexpr std::size_t kHead = 4;

}  // namespace

// The session numbers are seeded from the tick count. The server's callback holds this object's
// address, so the object must stay in place while connections are served.
UnsolicitedServer::UnsolicitedServer(DataTable& table)
    : m_table(table), m_sessions(GetTickCount()), m_server([this](kit::StreamConnection& c) { Serve(c); }) {}

UnsolicitedServer::~UnsolicitedServer() { Stop(); }

bool UnsolicitedServer::Start(std::uint16_t port, net::Timeout idle) {
  kit::StreamServerSettings settings;
  settings.listen.local = {net::kAnyAddress, port};
  settings.listen.backlog = static_cast<int>(kConnectionSlots);
  settings.slots = kConnectionSlots;
  settings.idleClose = idle;
  return m_server.Start(settings);
}

void UnsolicitedServer::Stop() { m_server.Stop(); }

std::uint32_t UnsolicitedServer::NewSession() {
  std::lock_guard guard(m_sessionLock);
  // The generator yields 1 to 2147483646, so a session is never 0. Its state changes with each
  // call, hence the lock.
  return static_cast<std::uint32_t>(m_sessions());
}

void UnsolicitedServer::Serve(kit::StreamConnection& connection) {
  std::array<std::uint8_t, kHead> head{};
  for (;;) {
    if (!connection.ReadExactly(head)) return;
    const bool served =
        head[0] == encap::kRequestMode ? ServeEncapsulated(connection, head) : ServeEnip(connection, head);
    if (!served) return;
  }
}

bool UnsolicitedServer::ServeEncapsulated(kit::StreamConnection& connection, std::span<const std::uint8_t> head) {
  std::vector<std::uint8_t> frame(head.begin(), head.end());
  frame.resize(encap::kHeaderBytes);
  if (!connection.ReadExactly(std::span(frame).subspan(kHead))) return false;
  const std::size_t length = encap::BodyLength(frame);
  // A body too long to take closes the connection without a reply.
  if (length > encap::kMaxRequestBodyBytes) return false;
  frame.resize(encap::kHeaderBytes + length);
  if (!connection.ReadExactly(std::span(frame).subspan(encap::kHeaderBytes))) return false;
  // The connection's identifier: its acceptance number.
  const auto generation = static_cast<std::uint32_t>(connection.Generation());
  const encap::ConnectionId id{static_cast<std::uint8_t>(generation >> 24), static_cast<std::uint8_t>(generation >> 16),
                               static_cast<std::uint8_t>(generation >> 8), static_cast<std::uint8_t>(generation)};
  const encap::ServerAnswer answer =
      encap::ServeRequest(frame, id, [this](std::uint8_t cmd, std::uint16_t address, std::span<const std::uint8_t> p) {
        return pccc::plc2::AnswerCommand(cmd, address, p, m_table);
      });
  if (answer.close) return false;
  return connection.SendAll(answer.reply, kSendLimit);
}

bool UnsolicitedServer::ServeEnip(kit::StreamConnection& connection, std::span<const std::uint8_t> head) {
  std::vector<std::uint8_t> frame(head.begin(), head.end());
  frame.resize(enip::kEncapHeaderSize);
  if (!connection.ReadExactly(std::span(frame).subspan(kHead))) return false;
  // Low byte first: 0x10, 0x04 is 1040, which is over the room of 1024.
  const std::size_t length = frame[enip::kEncapLengthOffset] | (frame[enip::kEncapLengthOffset + 1] << 8);
  // A length past the room: the header alone goes to the answer, which finds it malformed.
  if (length <= kEnipBodyRoom) {
    frame.resize(enip::kEncapHeaderSize + length);
    if (!connection.ReadExactly(std::span(frame).subspan(enip::kEncapHeaderSize))) return false;
  }
  // A session number is drawn for each request, before it is known whether the request registers
  // one.
  const enip::TargetAnswer answer = enip::AnswerPcccTarget(
      frame, NewSession(), [this](std::uint8_t cmd, std::uint16_t address, std::span<const std::uint8_t> p) {
        const pccc::plc2::Answer a = pccc::plc2::AnswerCommand(cmd, address, p, m_table);
        return enip::PcccOutcome{a.sts, a.data};
      });
  // The reply goes out before the close flag is looked at, so a malformed request still gets its
  // status. An empty reply is not sent.
  if (!answer.reply.empty() && !connection.SendAll(answer.reply, kSendLimit)) return false;
  return !answer.close;
}

}  // namespace nx::pcccserve
