#include "drivers/adkoyo/drv_ad_ebc/connection.h"

#include <utility>

#include "drivers/kit/transport/event_loop.h"
#include "drivers/protocols/koyo/hap_header.h"

namespace nx::ebc {
namespace {

using koyo::EbcFunction;
using koyo::EbcResult;

constexpr std::size_t kLengthAt = 7;

kit::LinkRules RulesWith(DWORD connectTimeoutMs) {
  kit::LinkRules rules = kit::DatagramRules();
  rules.connectTimeoutMs = connectTimeoutMs;
  rules.receiveCapacity = koyo::kMaxEbcFrame;
  return rules;
}

}  // namespace

void EbcConnection::ReplyMatcher::OnRequest(std::span<const std::uint8_t> request) {
  if (koyo::HasHapHeader(request)) m_expect.sequence = koyo::HapSequence(request);
  m_result = EbcResult::NoReply;
}

kit::Matcher::Verdict EbcConnection::ReplyMatcher::Judge(std::span<const std::uint8_t> frame) {
  koyo::EbcReply reply;
  const EbcResult result = koyo::CheckEbcReply(m_expect, frame, reply);
  if (result == EbcResult::Late) return Verdict::Drop;
  m_reply = reply;
  m_result = result;
  if (result == EbcResult::Success && m_stream) {
    koyo::EbcStreamShape shape = *m_stream;
    shape.format = reply.format;
    m_result = koyo::WalkEbcStream(shape, reply.data, [](const koyo::EbcBlock&) {});
  }
  if (m_result == EbcResult::Success) return Verdict::Accept;
  if (m_result == EbcResult::DeviceStatus) return Verdict::FailNoRetry;
  // A watchdog or module status word other than 0 and busy ends the retries too.
  const bool statusStops =
      (m_expect.function == EbcFunction::Watchdog || m_expect.function == EbcFunction::ModuleStatus) &&
      reply.hasStatus && koyo::EbcStatusStopsRetries(reply.status);
  return statusStops ? Verdict::FailNoRetry : Verdict::FailTry;
}

EbcConnection::EbcConnection(kit::EventLoop& loop, EbcConnectionHandlers handlers)
    : m_loop(loop),
      m_handlers(std::move(handlers)),
      m_framer(kit::LengthField{.headerLength = koyo::kHapHeaderLength,
                                .offset = kLengthAt,
                                .width = 2,
                                .bigEndian = false,
                                .maxFrame = koyo::kMaxEbcFrame}),
      // The watchdog set-up is answered twice: the first reply is waited on from.
      m_matcher(m_checks,
                [this](std::span<const std::uint8_t>) {
                  const bool watchdog = m_exchange && m_exchange->expect.function == EbcFunction::Watchdog;
                  return watchdog && !m_matcher.Acknowledged() ? kit::ReplyKind::Acknowledgement
                                                               : kit::ReplyKind::Response;
                }),
      m_link(loop, *this, m_framer, m_matcher, RulesWith(kit::DatagramRules().connectTimeoutMs)) {}

EbcConnection::~EbcConnection() { m_link.Close(); }

void EbcConnection::Reconfigure(const kit::LinkPeer& peer, DWORD connectTimeoutMs) {
  m_loop.Post([this, peer, connectTimeoutMs] {
    const bool changed = !(peer == m_peer);
    if (changed) m_link.CloseSoon();
    m_peer = peer;
    m_link.SetRules(RulesWith(connectTimeoutMs));
    if (changed && m_heartbeatMs != 0) Beat();
  });
}

bool EbcConnection::Submit(EbcExchange exchange) {
  if (m_busy.exchange(true)) return false;
  const bool posted = m_loop.Post([this, exchange = std::move(exchange)]() mutable {
    m_attemptsLeft = exchange.attempts < 1 ? 1 : exchange.attempts;
    m_checks.Expect(exchange.expect, exchange.stream);
    m_exchange = std::move(exchange);
    Attempt();
  });
  if (!posted) m_busy = false;
  return posted;
}

void EbcConnection::StartHeartbeat(DWORD intervalMs) {
  m_loop.Post([this, intervalMs] {
    m_heartbeatMs = intervalMs;
    m_heartbeat = koyo::EbcHeartbeat(++m_sequence);
    Beat();
  });
}

// The cached frame now and, with an interval, again every interval to the present peer (0 ends
// the repeats of an earlier interval).
void EbcConnection::Beat() {
  m_link.Send(m_peer, m_heartbeat);
  m_link.SetPeriodic(m_peer, m_heartbeatMs,
                     [cached = m_heartbeat](std::vector<std::uint8_t>& frame) { frame = cached; });
}

void EbcConnection::Attempt() {
  --m_attemptsLeft;
  m_frame = m_exchange->build(++m_sequence);
  if (m_frame.empty() || !m_link.Request(m_peer, m_frame, m_exchange->timeoutMs)) Finish(EbcResult::NoReply);
}

// The request's result is its last attempt's.
void EbcConnection::AttemptFailed(EbcResult result) {
  if (m_attemptsLeft > 0) {
    Attempt();
  } else {
    Finish(result);
  }
}

void EbcConnection::Finish(EbcResult result) {
  const koyo::EbcReply& reply = m_checks.LastReply();
  EbcOutcome outcome{.result = result, .status = 0, .format = reply.format, .data = {}};
  if (result == EbcResult::Success || result == EbcResult::DeviceStatus) {
    outcome.status = reply.status;
    outcome.data.assign(reply.data.begin(), reply.data.end());
  }
  m_exchange.reset();
  m_busy = false;  // the handler may submit the next exchange
  m_handlers.done(outcome);
}

// The reply is the matcher's last one, which Finish copies.
void EbcConnection::OnReply(std::span<const std::uint8_t>) { Finish(EbcResult::Success); }

AttemptEnd AttemptEndOf(kit::LinkFailure why, EbcResult checked) {
  switch (why) {
    case kit::LinkFailure::ConnectFailed:
    case kit::LinkFailure::BindFailed:
    case kit::LinkFailure::SendFailed:
      return {.requestEnds = true, .result = EbcResult::NoReply};
    case kit::LinkFailure::NoRetry:
      return {.requestEnds = true, .result = checked};
    case kit::LinkFailure::BadReply:
    case kit::LinkFailure::Truncated:
      return {
          .requestEnds = false,
          .result = checked == EbcResult::Success || checked == EbcResult::NoReply ? EbcResult::FrameError : checked};
    default:
      return {.requestEnds = false, .result = EbcResult::NoReply};
  }
}

void EbcConnection::OnNoReply(kit::LinkFailure why) {
  if (!m_exchange) return;
  const AttemptEnd end = AttemptEndOf(why, m_checks.LastResult());
  if (end.requestEnds) {
    Finish(end.result);
  } else {
    AttemptFailed(end.result);
  }
}

void EbcConnection::OnTxFrame(std::span<const std::uint8_t> frame) {
  if (m_handlers.sent) m_handlers.sent(frame);
}

void EbcConnection::OnRxFrame(std::span<const std::uint8_t> datagram) {
  if (m_handlers.received) m_handlers.received(datagram);
}

void EbcConnection::OnBindFailed() {
  if (m_handlers.bindFailed) m_handlers.bindFailed();
}

}  // namespace nx::ebc
