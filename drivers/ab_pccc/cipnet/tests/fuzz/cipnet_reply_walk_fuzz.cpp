// A Logix read/write reply walked tag by tag as the channel walks it, for a request the input
// picks: the first byte gives the number of tags and the model, the next two the awaited
// sequence count, then one byte per tag its request (service, a single value or many, the
// elements asked for), the rest is the frame. Each tag's reply is read as often as it asks for
// another fragment (up to a bound): a value handed on is one element's width for a single
// value and never more than the elements asked for, and lies in the frame or in the pieces.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drivers/ab_pccc/cipnet/channel/logix_data_reply.h"
#include "drivers/ab_pccc/cipnet/channel/tag_reply.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/transport/control_response.h"
#include "drivers/protocols/enip/cip_types.h"
#include "drivers/protocols/enip/tag_services.h"

namespace {

constexpr std::uint8_t kServices[] = {nx::enip::kServiceReadTagFragmented, nx::enip::kServiceWriteTagFragmented,
                                      nx::enip::kServiceReadModifyWrite, nx::enip::kServiceReadTag};
constexpr int kFragmentsPerReply = 4;

bool Inside(std::span<const std::uint8_t> part, std::span<const std::uint8_t> whole) {
  return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nx::cipnet::TagReply;
  if (size < 3) return 0;
  const std::size_t tags = data[0] & 0x1F;
  if (size < 3 + tags) return 0;
  const int model = (data[0] >> 5) == 7 ? nx::cipnet::kEniControlLogix : nx::cipnet::kControlLogix;
  const auto sequence = static_cast<std::uint16_t>(data[1] | (data[2] << 8));
  std::vector<nx::cipnet::TagReplyRequest> requests(tags);
  for (std::size_t i = 0; i < tags; ++i) {
    const std::uint8_t shape = data[3 + i];
    requests[i].service = kServices[shape & 0x3];
    requests[i].write = requests[i].service == nx::enip::kServiceWriteTagFragmented ||
                        requests[i].service == nx::enip::kServiceReadModifyWrite;
    requests[i].many = (shape & 0x4) != 0;
    requests[i].elements = requests[i].many ? static_cast<std::size_t>(shape >> 3) * 40 + 1 : 1;
  }
  const std::span<const std::uint8_t> frame(data + 3 + tags, size - 3 - tags);
  const nx::cipnet::EnvelopeCheck envelope = nx::cipnet::CheckConnectedEnvelope(frame, model, sequence);
  if (!envelope.accepted) return 0;
  const nx::cipnet::LogixReplyCheck check = nx::cipnet::CheckLogixDataReply(envelope.reply, tags);
  if (!check.accepted) return 0;
  if (check.replies.size() != tags + 1) __builtin_trap();
  for (std::size_t i = 0; i < tags; ++i) {
    const std::span<const std::uint8_t> reply = check.replies[i + 1];
    if (!Inside(reply, frame)) __builtin_trap();
    std::optional<nx::enip::FragmentedRead> pieces;
    for (int fragment = 0; fragment < kFragmentsPerReply; ++fragment) {
      const TagReply answer = nx::cipnet::ReadTagReply(reply, requests[i], pieces);
      if (answer.kind == TagReply::Kind::MoreFragments) {
        if (!pieces) __builtin_trap();
        continue;
      }
      if (answer.kind == TagReply::Kind::Value) {
        const std::size_t width = nx::enip::CipTypeWidth(answer.cipType);
        if (!requests[i].many && width != 0 && answer.values.size() != width) __builtin_trap();
        if (pieces && answer.values.size() > requests[i].elements * width) __builtin_trap();
        if (!Inside(answer.values, frame) && !(pieces && Inside(answer.values, pieces->Bytes()))) __builtin_trap();
      }
      break;
    }
  }
  return 0;
}
