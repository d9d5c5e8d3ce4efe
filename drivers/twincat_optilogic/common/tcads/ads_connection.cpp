#include "drivers/twincat_optilogic/common/tcads/ads_connection.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/net/socket_errors.h"

namespace nx::tcads {
namespace {

using namespace nx::ads;
using nx::kit::LinkFailure;

// Where a frame carries its invoke ID.
constexpr std::size_t kInvokeIdAt = kAmsTcpHeaderBytes + 28;
// Room for the replies of most requests; an upload gets a link with room for its reply.
constexpr std::size_t kUsualReplyRoom = 64 * 1024;

nx::kit::LengthField AmsTcpLength(std::size_t room) {
  return {.headerLength = kAmsTcpHeaderBytes,
          .offset = kAmsTcpLengthAt,
          .width = 4,
          .bigEndian = false,
          .minFrame = kAmsFrameHead,
          .maxFrame = room};
}

nx::kit::LinkRules AmsTcpRules(std::size_t room, DWORD timeoutMs) {
  nx::kit::LinkRules rules;
  // The call's time-out bounds its connect too.
  rules.connectTimeoutMs = timeoutMs;
  rules.receiveCapacity = room;
  return rules;
}

// The bytes a reply to `call` may take at most.
std::size_t ReplyBytes(const AdsCall& call) { return kAmsFrameHead + 8 + call.into.size(); }

}  // namespace

AmsReplyPath::AmsReplyPath(std::size_t room)
    : room(room),
      framer(AmsTcpLength(room)),
      matcher(nx::kit::NumberField{.offset = kInvokeIdAt, .width = 4, .bigEndian = false}) {}

struct AdsConnection::Link {
  Link(std::size_t room, DWORD timeoutMs)
      : path(room), timeoutMs(timeoutMs), client(path.framer, path.matcher, AmsTcpRules(room, timeoutMs)) {}

  AmsReplyPath path;
  DWORD timeoutMs;
  nx::kit::SyncStreamClient client;
};

LONG TakeReply(const AmsHeader& request, std::span<const std::uint8_t> frame, std::span<std::uint8_t> into,
               std::uint32_t* read) {
  const std::optional<AmsPacket> packet = ParseAmsFrame(frame);
  if (!packet) return -1;
  const AdsReply reply = CheckAdsReply(request, static_cast<std::uint32_t>(into.size()), *packet);
  if (reply.cause == ReplyCause::AmsError || reply.cause == ReplyCause::AdsError) return static_cast<LONG>(reply.error);
  if (reply.cause != ReplyCause::Ok) return -1;
  if (!reply.data.empty()) std::memcpy(into.data(), reply.data.data(), reply.data.size());
  if (read != nullptr) *read = static_cast<std::uint32_t>(reply.data.size());
  return 0;
}

LONG TransportError(LinkFailure why, int connectError) {
  switch (why) {
    case LinkFailure::ConnectFailed:
      if (connectError == WSAETIMEDOUT) return WSAETIMEDOUT;
      if (connectError == WSAEHOSTUNREACH || connectError == WSAENETUNREACH) return WSAEHOSTUNREACH;
      return WSAECONNREFUSED;
    case LinkFailure::SendFailed:
    case LinkFailure::Closed:
      return kErrorConnectionReset;
    default:
      return static_cast<LONG>(kErrorClientTimeout);
  }
}

AdsConnection::AdsConnection(const net::Endpoint& host) : m_host(host) {}

AdsConnection::~AdsConnection() = default;

AdsConnection::Link& AdsConnection::LinkFor(std::size_t replyBytes, DWORD timeoutMs) {
  if (!m_link || m_link->path.room < replyBytes) {
    m_link.reset();
    m_link = std::make_unique<Link>(std::max(replyBytes, kUsualReplyRoom), timeoutMs);
  }
  if (m_link->timeoutMs != timeoutMs) {
    m_link->timeoutMs = timeoutMs;
    m_link->client.TheLink().SetRules(AmsTcpRules(m_link->path.room, timeoutMs));
  }
  return *m_link;
}

LONG AdsConnection::Exchange(const AdsCall& call, DWORD timeoutMs, std::uint32_t* read) {
  std::lock_guard lock(m_mutex);
  AmsHeader header = call.header;
  header.invokeId = ++m_invokeId;
  const AmsBytes frame = AmsFrame(header, call.data);
  Link& link = LinkFor(ReplyBytes(call), timeoutMs);
  const nx::kit::SyncOutcome outcome = link.client.Request({.remote = m_host}, frame, timeoutMs);
  // A call without its answer (none in time, or a frame that is no answer to it) closes the
  // connection: the next call connects again, and a late reply never comes on its connection.
  if (!outcome.replied) {
    link.client.Close();
    return TransportError(outcome.why, link.client.TheLink().ConnectError());
  }
  const LONG result = TakeReply(header, outcome.reply, call.into, read);
  if (result != -1) return result;
  link.client.Close();
  return static_cast<LONG>(kErrorClientTimeout);
}

void AdsConnection::Close() {
  std::lock_guard lock(m_mutex);
  if (m_link) m_link->client.Close();
}

}  // namespace nx::tcads
