/*
 * Rewrites a carrier's PCCC command into the form the responder takes, and the responder's first
 * answer frame back into carrier form. Execute and DhPlus peel off their own header, pass the
 * remainder to Command and append its result, so faults are applied in one place. When Command
 * returns nothing, their replies still carry the header alone.
 */
#include "drivers/ab_pccc/tests/sim/logix/logix_pccc.h"

#include "drivers/protocols/enip/cip_reply.h"
#include "drivers/protocols/enip/pccc_target.h"
#include "drivers/protocols/pccc/messages.h"

namespace nx::sim {
namespace {

constexpr std::uint8_t kNotEnoughData = 0x13;
constexpr std::size_t kDhPlusHeadBytes = 8;

}  // namespace

Bytes LogixPccc::Command(std::span<const std::uint8_t> command, const PcccAnswerFault& fault) const {
  const Bytes request = pccc::FromCarrierCommand(static_cast<std::uint8_t>(m_route.dhPlusNode), 0, command);
  if (request.empty()) return {};
  int own = 0;
  if (fault.kind == kPcccStatus) own = PcccResponder::kStatusFault;
  if (fault.kind == kPcccExtendedStatus) own = PcccResponder::kExtendedStatusFault;
  if (fault.kind == kPcccShortData) own = PcccResponder::kShortDataFault;
  std::optional<Frames> answer;
  // An empty optional from the responder means no substitute answer, and the command then gets its
  // ordinary one.
  if (own != 0) answer = m_responder.AnswerInstead(own, fault.argument, request);
  if (!answer) answer = m_responder.Answer(request);
  if (answer->empty()) return {};
  Bytes reply = pccc::ToCarrierCommand(answer->front());
  if (fault.kind == kPcccWrongTns && reply.size() >= pccc::kCarrierHeaderLength) {
    // The sum is cut to 16 bits: TNS 0x12FF moved by 1 becomes 0x1300, and 0xFFFF becomes 0.
    const auto tns = static_cast<std::uint16_t>(((reply[2] << 8) | reply[3]) + fault.argument);
    reply[2] = static_cast<std::uint8_t>(tns >> 8);
    reply[3] = static_cast<std::uint8_t>(tns);
  }
  return reply;
}

Bytes LogixPccc::Execute(std::span<const std::uint8_t> rest, const PcccAnswerFault& fault) const {
  constexpr std::uint8_t kReplyService = enip::kExecutePccc | enip::kReplyBit;
  // The requestor ID's first byte is its length and counts itself, so 7 means that byte and six
  // more; zero or a length past the data is refused.
  if (rest.empty() || rest[0] == 0 || rest[0] > rest.size()) return {kReplyService, 0, kNotEnoughData, 0};
  const auto requestor = rest.first(rest[0]);
  Bytes reply{kReplyService, 0, 0, 0};
  reply.insert(reply.end(), requestor.begin(), requestor.end());
  const Bytes answer = Command(rest.subspan(requestor.size()), fault);
  reply.insert(reply.end(), answer.begin(), answer.end());
  return reply;
}

Bytes LogixPccc::DhPlus(std::span<const std::uint8_t> payload, const PcccAnswerFault& fault) const {
  if (payload.size() < kDhPlusHeadBytes) return {};
  // The destination link and station become the source's, and the source's the destination.
  Bytes reply(payload.begin() + 4, payload.begin() + 8);
  reply.insert(reply.end(), payload.begin(), payload.begin() + 4);
  const Bytes answer = Command(payload.subspan(kDhPlusHeadBytes), fault);
  reply.insert(reply.end(), answer.begin(), answer.end());
  return reply;
}

}  // namespace nx::sim
