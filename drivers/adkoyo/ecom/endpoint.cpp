#include "drivers/adkoyo/ecom/endpoint.h"

#include <utility>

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

}  // namespace

kit::LinkRules EcomProtocol::Rules(DWORD connectTimeoutMs) {
  kit::LinkRules rules = kit::DatagramRules();
  rules.connectTimeoutMs = connectTimeoutMs;
  rules.receiveCapacity = koyo::kMaxEcomDatagram;
  return rules;
}

EcomProtocol::ReplyMatcher::ReplyMatcher()
    : m_numbers(kSequenceRules),
      m_replies(m_numbers, [this](std::span<const std::uint8_t> frame) { return Classify(frame); }) {}

void EcomProtocol::ReplyMatcher::OnRequest(std::span<const std::uint8_t> request) {
  m_command = koyo::EcomCommandOf(request);
  m_replies.OnRequest(request);
}

// The sequence number first: an earlier attempt's datagram is dropped whatever it holds.
kit::Matcher::Verdict EcomProtocol::ReplyMatcher::Judge(std::span<const std::uint8_t> frame) {
  if (!koyo::EcomSequence(frame)) return Verdict::FailTry;
  return m_replies.Judge(frame);
}

// Of the request's own number: a bad reply, one of the other command or one with an error word
// refuses it.
kit::ReplyKind EcomProtocol::ReplyMatcher::Classify(std::span<const std::uint8_t> frame) {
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

void EcomProtocol::ReplyMatcher::Restart(std::function<std::uint16_t(std::uint16_t)> responseError) {
  m_error = 0;
  m_responseError = std::move(responseError);
}

EcomProtocol::EcomProtocol()
    : framer(kit::LengthField{.headerLength = koyo::kEcomHeaderLength,
                              .offset = 7,
                              .width = 2,
                              .bigEndian = false,
                              .maxFrame = koyo::kMaxEcomDatagram}) {}

std::optional<EcomOutcome> EcomProtocol::Reply(const Exchange& exchange, std::span<const std::uint8_t> frame) const {
  koyo::EcomReply reply;
  koyo::ParseEcomReply(frame, reply);
  if (exchange.readBytes && reply.data.size() != *exchange.readBytes) return std::nullopt;
  return EcomOutcome{.success = true, .error = matcher.Error(), .data = {reply.data.begin(), reply.data.end()}};
}

bool EcomProtocol::EndsAtOnce(kit::LinkFailure why) {
  return why == kit::LinkFailure::ConnectFailed || why == kit::LinkFailure::BindFailed ||
         why == kit::LinkFailure::SendFailed;
}

}  // namespace nx::ecom
