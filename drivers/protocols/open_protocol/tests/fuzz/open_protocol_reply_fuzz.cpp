// The reply parser on untrusted messages. The first byte chooses the MID the request expects
// (bits 0-4) and whether it subscribes (bit 7); the rest is the message. What the parser keeps
// must lie within the message and be stored data by the length rules; stored data rebuilt into
// a message must read back the same.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/open_protocol/message.h"
#include "drivers/protocols/open_protocol/mids.h"
#include "drivers/protocols/open_protocol/parsers.h"

namespace op = nx::open_protocol;

namespace {

constexpr std::array<std::uint32_t, 10> kExpected = {op::mid::kCommunicationStartAck,
                                                     op::mid::kCommandAccepted,
                                                     op::mid::kParameterSetIds,
                                                     op::mid::kParameterSetData,
                                                     op::mid::kToolData,
                                                     op::mid::kOldResult,
                                                     op::mid::kTime,
                                                     op::mid::kAutoDisable,
                                                     op::mid::kLastResult,
                                                     op::mid::kKeepAlive};

void Require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint32_t expected = kExpected[(data[0] & 0x1f) % kExpected.size()];
  const bool subscribe = (data[0] & 0x80) != 0;
  const std::span<const std::uint8_t> message(data + 1, size - 1);

  const op::Reply reply = op::ParseReply(message, expected, subscribe);
  switch (reply.status) {
    case op::ReplyStatus::Bad:
      Require(reply.errorCode == op::kBadReplyCode && reply.data.empty());
      return 0;
    case op::ReplyStatus::Refused:
      Require(reply.mid == op::mid::kCommandError && reply.errorCode < 100);
      return 0;
    case op::ReplyStatus::Accepted:
      Require(reply.errorCode == 0 && reply.data.empty());
      return 0;
    case op::ReplyStatus::Data:
      break;
  }
  Require(reply.mid == expected && op::IsStoredLength(reply.mid, reply.data.size()));
  Require(reply.data.data() >= message.data() &&
          reply.data.data() + reply.data.size() <= message.data() + message.size());
  const auto rebuilt = op::BuildMessage(reply.mid, 0, reply.data);
  Require(rebuilt.has_value());
  const op::Reply again = op::ParseReply(*rebuilt, expected, subscribe);
  Require(again.status == op::ReplyStatus::Data &&
          std::equal(again.data.begin(), again.data.end(), reply.data.begin(), reply.data.end()));
  return 0;
}
