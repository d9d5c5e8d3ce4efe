/*
 * Sends requests over one TCP connection and finds where each response ends. As a request goes
 * out, the matcher stores its shape, and the framer, which holds a reference to that same stored
 * shape, measures the incoming bytes against it. The connection's rules are built from constants
 * plus the connect time-out of the current target.
 */
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/toyopuc_link.h"

#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/strings.h"

namespace nx::toyopuc::eth {
namespace {

constexpr kit::BindFailedMessage kBindFailed{.id = strings::kBindFailed};
constexpr std::size_t kReceiveBytes = 2048;
constexpr std::uint32_t kTimeOutsBeforeReconnect = 10;
constexpr std::uint32_t kGoodResponsesForgiving = 6;
constexpr std::uint32_t kSilentTimeOuts = 2;
constexpr DWORD kFirstConnectTimeoutMs = 3000;

}  // namespace

kit::Framer::Result ResponseFramer::Scan(std::span<const std::uint8_t> bytes) const {
  // With no request shape there is no length to measure by, so the bytes are reported as bad
  // instead of being left to pile up.
  if (!m_shape) return {.status = Status::Bad};
  const Response response = ReadResponse(bytes, *m_shape);
  switch (response.status) {
    case Response::Status::Whole:
      return {.status = Status::Frame, .length = response.length};
    case Response::Status::Rejected:
      return {.status = Status::Bad};
    case Response::Status::NeedMore:
      break;
  }
  return {};
}

kit::LinkRules ToyopucLinkRules(DWORD connectTimeoutMs) {
  kit::LinkRules rules;
  rules.connectTimeoutMs = connectTimeoutMs;
  rules.keepAlive = false;
  rules.noDelay = true;
  rules.resetOnClose = true;
  rules.closeOnTimeOut = false;
  rules.maxBadReplies = 0;
  rules.maxTimeOuts = kTimeOutsBeforeReconnect;
  rules.goodRepliesForgive = kGoodResponsesForgiving;
  rules.hearOutTimeOuts = kSilentTimeOuts;
  rules.drainBeforeSend = true;
  rules.receiveCapacity = kReceiveBytes;
  return rules;
}

// Members are built in the order the header declares them: m_connectTimeoutMs has to stay ahead of
// m_client, whose rules read it.
ToyopucLink::ToyopucLink(kit::EventLoop& loop, CChannel* channel, kit::LinkHandlers handlers)
    : m_owner(channel, kBindFailed, std::move(handlers)),
      m_connectTimeoutMs(kFirstConnectTimeoutMs),
      m_client(loop, m_owner, m_framer, m_matcher, ToyopucLinkRules(m_connectTimeoutMs)) {}

bool ToyopucLink::Request(const kit::LinkTarget& target, std::span<const std::uint8_t> frame, DWORD replyTimeoutMs) {
  // New rules are set before the request, so a connection opened for it can use the new time-out.
  if (target.connectTimeoutMs != m_connectTimeoutMs) {
    m_connectTimeoutMs = target.connectTimeoutMs;
    m_client.SetRules(ToyopucLinkRules(m_connectTimeoutMs));
  }
  return m_client.Request(target.peer, frame, replyTimeoutMs);
}

}  // namespace nx::toyopuc::eth
