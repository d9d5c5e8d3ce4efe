/*
 * Tells the channel's link where a received frame ends and whether it answers the command in
 * flight. The framers cut the stream first, then FinsMatcher strips a FINS/TCP header from the
 * frame and compares it with the request kept by OnRequest. Read decodes an accepted frame again
 * from its full bytes, as Judge keeps no result.
 */
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/fins_link.h"

#include "drivers/protocols/omron/fins_tcp.h"

namespace nx::omron::fins_eth {
namespace {

constexpr std::size_t kDestinationNodeAt = 4;
constexpr std::uint8_t kNoOnesNode = 0xFF;
// A FINS/TCP message: 8 bytes and the length at 4 of what follows them.
constexpr kit::LengthField kFinsTcpLength{.headerLength = kFinsTcpCountedFrom,
                                          .offset = kFinsTcpLengthAt,
                                          .width = 4,
                                          .minFrame = kFinsTcpHeaderBytes,
                                          .maxFrame = kFinsTcpMaxMessage};
// A response with a non-zero main end code ends after it.
constexpr kit::ErrorReply kEndCodeReply{
    .offset = kMainEndCodeAt, .mask = 0xFF, .value = 0, .length = kFinsResponseHead, .unlike = true};

}  // namespace

// The copy is taken without its FINS/TCP header because Judge compares bare frames on both sides.
void FinsMatcher::OnRequest(std::span<const std::uint8_t> request) {
  const auto fins = FinsPartOf(request).value_or(std::span<const std::uint8_t>());
  m_request.assign(fins.begin(), fins.end());
}

kit::Matcher::Verdict FinsMatcher::Judge(std::span<const std::uint8_t> frame) {
  const auto fins = FinsPartOf(frame);
  if (!fins) return Verdict::FailClose;
  // This test comes before the match; otherwise a frame for node 0xFF would use up a try instead
  // of being passed over.
  if (fins->size() > kDestinationNodeAt && (*fins)[kDestinationNodeAt] == kNoOnesNode) return Verdict::Drop;
  return MatchFinsResponse(m_request, *fins) == FinsCause::Ok ? Verdict::Accept : Verdict::FailTry;
}

FinsResponse FinsMatcher::Read(std::span<const std::uint8_t> frame, std::size_t expectedLength) {
  return ReadFinsResponse(FinsPartOf(frame).value_or(std::span<const std::uint8_t>()), expectedLength);
}

// The entry with mask 0 fits any first byte, so it stands after the one for 'F'. The framer holds
// pointers to its sibling members, which is why the struct can't be copied.
FinsParts::FinsParts()
    : responses(kEndCodeReply),
      tcpMessages(kFinsTcpLength),
      framer({{.value = 'F', .framer = &tcpMessages}, {.value = 0, .mask = 0, .framer = &responses}}) {}

kit::LinkRules FinsParts::Rules(bool udp) {
  kit::LinkRules rules = udp ? kit::DatagramRules() : kit::LinkRules{};
  rules.receiveCapacity = kFinsTcpMaxMessage;
  rules.drainBeforeSend = true;
  rules.closeOnTimeOut = true;
  rules.maxBadReplies = 0;
  return rules;
}

}  // namespace nx::omron::fins_eth
