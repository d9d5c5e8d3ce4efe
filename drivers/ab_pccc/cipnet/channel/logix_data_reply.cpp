/*
 * Judges a Logix read/write reply as a whole, outer service and status first, then the split into
 * embedded replies and their count. A refusal leaves `accepted` false and a trace text.
 */
#include "drivers/ab_pccc/cipnet/channel/logix_data_reply.h"

#include <cstdio>

#include "drivers/protocols/enip/cip_reply.h"
#include "drivers/protocols/enip/multiple_service.h"
#include "drivers/protocols/enip/tag_services.h"

namespace nx::cipnet {

LogixReplyCheck CheckLogixDataReply(std::span<const std::uint8_t> reply, std::size_t tagCount) {
  LogixReplyCheck check;
  enip::CipReply head;
  if (!enip::DecodeCipReply(reply, head) || head.service != (enip::kServiceMultipleServicePacket | enip::kReplyBit)) {
    check.trace = "Read/Write: Incorrect reply service\n";
    return check;
  }
  // Copied before the status is judged, so that a refused reply still tells its codes.
  check.generalStatus = head.generalStatus;
  check.extendedStatus = head.extendedStatus;
  if (head.generalStatus != 0 && head.generalStatus != enip::kStatusEmbeddedServiceError) {
    char text[64];
    std::snprintf(text, sizeof text, "Read/Write: Device Error %d:%d\n", head.generalStatus, head.extendedStatus);
    check.trace = text;
    return check;
  }
  std::vector<std::span<const std::uint8_t>> replies;
  // Three tags need four replies, the project check's included. The spans own no bytes: the
  // reply's buffer must outlive their use.
  if (enip::SplitMultipleServiceReply(head.data, replies) != enip::MultipleServiceError::Ok ||
      replies.size() != tagCount + 1) {
    check.trace = "Read/Write: Incorrect number of Tags processed\n";
    return check;
  }
  check.replies = std::move(replies);
  check.accepted = true;
  return check;
}

}  // namespace nx::cipnet
