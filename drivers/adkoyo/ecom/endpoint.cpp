#include "drivers/adkoyo/ecom/endpoint.h"

#include <utility>

#include "drivers/kit/transport/event_loop.h"
#include "drivers/protocols/koyo/ecom_frames.h"

namespace nx::ecom {
namespace {

constexpr std::uint8_t kAcknowledge = 0x20;
constexpr std::size_t kCommandAt = 10;

// Sequence numbers are the header's little-endian word at 3; one up to half the range behind
// the expected one answers an earlier attempt.
constexpr kit::SequenceRules kSequenceRules{
    .field = {.offset = 3, .width = 2, .bigEndian = false},
    .staleWindow = 0x7FFF,
    .mismatch = kit::Matcher::Verdict::FailTry,
};

kit::LinkRules RulesWith(DWORD connectTimeoutMs) {
  kit::LinkRules rules = kit::DatagramRules();
  rules.connectTimeoutMs = connectTimeoutMs;
  rules.receiveCapacity = koyo::kMaxEcomDatagram;
  return rules;
}

}  // namespace

EcomEndpoint::ReplyMatcher::ReplyMatcher()
    : m_numbers(kSequenceRules),
      m_replies(m_numbers, [this](std::span<const std::uint8_t> frame) { return Classify(frame); }) {}

void EcomEndpoint::ReplyMatcher::OnRequest(std::span<const std::uint8_t> request) {
  m_command = koyo::EcomCommandOf(request);
  m_replies.OnRequest(request);
}

// The sequence number first: an earlier attempt's datagram is dropped whatever it holds.
kit::Matcher::Verdict EcomEndpoint::ReplyMatcher::Judge(std::span<const std::uint8_t> frame) {
  if (!koyo::EcomSequence(frame)) return Verdict::FailTry;
  return m_replies.Judge(frame);
}

// Of the request's own number: a bad reply, one of the other command or one with an error word
// refuses it.
kit::ReplyKind EcomEndpoint::ReplyMatcher::Classify(std::span<const std::uint8_t> frame) {
  koyo::EcomReply reply;
  if (koyo::ParseEcomReply(frame, reply) != koyo::EcomReplyCheck::Good || frame[kCommandAt] != m_command) {
    return kit::ReplyKind::Refusal;
  }
  const bool acknowledge = frame[kCommandAt - 1] == kAcknowledge;
  const std::uint16_t error = acknowledge || !m_responseError ? reply.error : m_responseError(reply.error);
  if (error != 0) {
    m_error = error;
    return kit::ReplyKind::Refusal;
  }
  return acknowledge ? kit::ReplyKind::Acknowledgement : kit::ReplyKind::Response;
}

void EcomEndpoint::ReplyMatcher::Restart(std::function<std::uint16_t(std::uint16_t)> responseError) {
  m_error = 0;
  m_responseError = std::move(responseError);
}

EcomEndpoint::EcomEndpoint(kit::EventLoop& loop, EcomEndpointHandlers handlers)
    : m_loop(loop),
      m_handlers(std::move(handlers)),
      m_framer(kit::LengthField{.headerLength = koyo::kEcomHeaderLength,
                                .offset = 7,
                                .width = 2,
                                .bigEndian = false,
                                .maxFrame = koyo::kMaxEcomDatagram}),
      m_link(loop, *this, m_framer, m_matcher, RulesWith(kit::DatagramRules().connectTimeoutMs)) {}

EcomEndpoint::~EcomEndpoint() { m_link.Close(); }

void EcomEndpoint::Reconfigure(const kit::LinkPeer& peer, DWORD connectTimeoutMs) {
  m_loop.Post([this, peer, connectTimeoutMs] {
    if (!(peer == m_peer)) m_link.CloseSoon();
    m_peer = peer;
    m_link.SetRules(RulesWith(connectTimeoutMs));
  });
}

bool EcomEndpoint::Submit(EcomExchange exchange) {
  if (m_busy.exchange(true)) return false;
  const bool posted = m_loop.Post([this, exchange = std::move(exchange)]() mutable {
    m_attemptsLeft = exchange.attempts < 1 ? 1 : exchange.attempts;
    m_matcher.Restart(exchange.responseError);
    m_exchange = std::move(exchange);
    Attempt();
  });
  if (!posted) m_busy = false;
  return posted;
}

void EcomEndpoint::Attempt() {
  --m_attemptsLeft;
  m_frame = m_exchange->build(m_matcher.NewNumber());
  if (m_frame.empty() || !m_link.Request(m_peer, m_frame, m_exchange->timeoutMs)) Finish(false);
}

void EcomEndpoint::AttemptFailed() {
  if (m_attemptsLeft > 0) {
    Attempt();
  } else {
    Finish(false);
  }
}

void EcomEndpoint::Finish(bool success, std::vector<std::uint8_t> data) {
  EcomOutcome outcome{.success = success, .error = m_matcher.Error(), .data = std::move(data)};
  m_exchange.reset();
  m_busy = false;  // the handler may submit the next exchange
  m_handlers.done(outcome);
}

// The response; a read's data count must be the one asked for.
void EcomEndpoint::OnReply(std::span<const std::uint8_t> frame) {
  koyo::EcomReply reply;
  koyo::ParseEcomReply(frame, reply);
  if (m_exchange->readBytes && reply.data.size() != *m_exchange->readBytes) {
    AttemptFailed();
    return;
  }
  Finish(true, std::vector<std::uint8_t>(reply.data.begin(), reply.data.end()));
}

// No connect, bind or send: the exchange ends at once.
void EcomEndpoint::OnNoReply(kit::LinkFailure why) {
  if (!m_exchange) return;
  switch (why) {
    case kit::LinkFailure::ConnectFailed:
    case kit::LinkFailure::BindFailed:
    case kit::LinkFailure::SendFailed:
      Finish(false);
      return;
    default:
      AttemptFailed();
      return;
  }
}

void EcomEndpoint::OnTxFrame(std::span<const std::uint8_t> frame) {
  if (m_handlers.sent) m_handlers.sent(frame);
}

void EcomEndpoint::OnRxFrame(std::span<const std::uint8_t> datagram) {
  if (m_handlers.received) m_handlers.received(datagram);
}

void EcomEndpoint::OnBindFailed() {
  if (m_handlers.bindFailed) m_handlers.bindFailed();
}

}  // namespace nx::ecom
