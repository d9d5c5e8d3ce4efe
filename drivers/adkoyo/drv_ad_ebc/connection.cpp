#include "drivers/adkoyo/drv_ad_ebc/connection.h"

#include <utility>

#include "drivers/protocols/koyo/hap_header.h"

namespace nx::ebc {
namespace {

using koyo::EbcFunction;
using koyo::EbcResult;

constexpr std::size_t kLengthAt = 7;

}  // namespace

kit::LinkRules EbcProtocol::Rules(DWORD connectTimeoutMs) {
  kit::LinkRules rules = kit::DatagramRules();
  rules.connectTimeoutMs = connectTimeoutMs;
  rules.receiveCapacity = koyo::kMaxEbcFrame;
  return rules;
}

void EbcProtocol::ReplyMatcher::OnRequest(std::span<const std::uint8_t> request) {
  if (koyo::HasHapHeader(request)) m_expect.sequence = koyo::HapSequence(request);
  m_result = EbcResult::NoReply;
}

kit::Matcher::Verdict EbcProtocol::ReplyMatcher::Judge(std::span<const std::uint8_t> frame) {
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

EbcProtocol::EbcProtocol()
    : framer(kit::LengthField{.headerLength = koyo::kHapHeaderLength,
                              .offset = kLengthAt,
                              .width = 2,
                              .bigEndian = false,
                              .maxFrame = koyo::kMaxEbcFrame}),
      // The watchdog set-up is answered twice: the first reply is waited on from.
      matcher(checks, [this](std::span<const std::uint8_t>) {
        const bool watchdog = checks.Function() == EbcFunction::Watchdog;
        return watchdog && !matcher.Acknowledged() ? kit::ReplyKind::Acknowledgement : kit::ReplyKind::Response;
      }) {}

std::vector<std::uint8_t> EbcProtocol::Frame(const Exchange& exchange) {
  m_result = EbcResult::NoReply;
  return exchange.build(++m_sequence);
}

EbcOutcome EbcProtocol::OutcomeOf(EbcResult result) const {
  const koyo::EbcReply& reply = checks.LastReply();
  EbcOutcome outcome{.result = result, .status = 0, .format = reply.format, .data = {}};
  if (result == EbcResult::Success || result == EbcResult::DeviceStatus) {
    outcome.status = reply.status;
    outcome.data.assign(reply.data.begin(), reply.data.end());
  }
  return outcome;
}

bool EbcProtocol::EndsAtOnce(kit::LinkFailure why) {
  const AttemptEnd end = AttemptEndOf(why, checks.LastResult());
  m_result = end.result;
  return end.requestEnds;
}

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

}  // namespace nx::ebc
