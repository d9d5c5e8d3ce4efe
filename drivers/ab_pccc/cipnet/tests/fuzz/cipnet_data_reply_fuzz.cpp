// Replies to a Logix read/write as the connection receives them: the first byte picks the
// number of tags asked for and the model, the next two the awaited sequence count, the rest is
// the frame. The envelope check, the Multiple Service Packet walk and each embedded reply's
// head and read data: every reply handed on lies inside the frame, one per tag and the
// project check's.
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/ab_pccc/cipnet/channel/logix_data_reply.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/transport/control_response.h"
#include "drivers/protocols/enip/cip_reply.h"
#include "drivers/protocols/enip/tag_services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t tags = data[0] & 0x1F;
  const int model = (data[0] >> 5) == 7 ? nx::cipnet::kEniControlLogix : nx::cipnet::kControlLogix;
  const auto sequence = static_cast<std::uint16_t>(data[1] | (data[2] << 8));
  const std::span<const std::uint8_t> frame(data + 3, size - 3);
  const nx::cipnet::EnvelopeCheck envelope = nx::cipnet::CheckConnectedEnvelope(frame, model, sequence);
  if (!envelope.accepted) return 0;
  const nx::cipnet::LogixReplyCheck check = nx::cipnet::CheckLogixDataReply(envelope.reply, tags);
  if (!check.accepted) return 0;
  if (check.replies.size() != tags + 1) __builtin_trap();
  for (const std::span<const std::uint8_t> reply : check.replies) {
    if (reply.data() < frame.data() || reply.data() + reply.size() > frame.data() + frame.size()) __builtin_trap();
    nx::enip::CipReply head;
    nx::enip::ReadReplyData values;
    if (nx::enip::DecodeCipReply(reply, head)) nx::enip::DecodeReadReplyData(head.data, values);
  }
  return 0;
}
