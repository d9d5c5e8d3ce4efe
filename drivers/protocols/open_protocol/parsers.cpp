/*
 * Decides from the MID and the data length what a controller message means to the driver.
 * ParseReply checks the length field against the bytes, deals with a refusal, and only then
 * compares the MID with the expected one; ParsePush sorts messages by MID alone. Both ask
 * IsStoredLength, so a length added there takes effect for replies and pushes alike. No state is
 * kept between calls, and returned data is a view into the caller's message, which must outlive
 * it.
 */
#include "drivers/protocols/open_protocol/parsers.h"

#include <algorithm>
#include <array>

#include "drivers/protocols/open_protocol/message.h"
#include "drivers/protocols/open_protocol/mids.h"

namespace nx::open_protocol {

namespace {

// MID 0004's data: the refused request's MID, then the two-digit error code.
constexpr std::size_t kErrorCodeOffset = kHeaderLength + kMidDigits;
constexpr std::size_t kErrorCodeDigits = 2;

// Error codes of a refused subscription that mean it is in place all the same.
constexpr std::array<std::uint16_t, 7> kSubscribedCodes = {6, 9, 11, 13, 18, 43, 82};

template <std::size_t N>
bool OneOf(std::size_t value, const std::array<std::size_t, N>& values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

bool IsStoredLength(std::uint32_t mid, std::size_t dataLength) {
  switch (mid) {
    case mid::kParameterSetSelected:
      return dataLength == 22;
    case mid::kJobInfo:
      return dataLength == 43 || dataLength == 2;
    case mid::kVin:
      // An empty VIN is kept too; 26 to 107 bytes are not.
      return dataLength <= 25 || dataLength == 108;
    case mid::kLastResult:
      return OneOf(dataLength, std::array<std::size_t, 6>{211, 365, 399, 480, 486, 101});
    case mid::kAlarm:
      return dataLength == 33;
    case mid::kAlarmStatus:
      return dataLength == 36;
    case mid::kIdentifiers:
      return dataLength == 128;
    case mid::kAutoManual:
      return dataLength == 1;
    case mid::kParameterSetIds:
      return dataLength >= 3;
    case mid::kToolData:
      return dataLength == 61 || dataLength == 125;
    case mid::kTime:
      return dataLength == 19;
    case mid::kAutoDisable:
      return dataLength == 4;
    case mid::kParameterSetData:
      return dataLength == 84;
    case mid::kOldResult:
      return OneOf(dataLength, std::array<std::size_t, 4>{98, 206, 213, 294});
    // A new kind of data reply needs its own case above, or ParseReply reports it as Bad.
    default:
      return false;
  }
}

Reply ParseReply(std::span<const std::uint8_t> message, std::uint32_t expectedMid, bool subscribe) {
  // Starts as Bad with kBadReplyCode, so the early returns below need not set a status or code.
  Reply reply;
  const auto header = ReadHeader(message);
  // ReadHeader gives none below 21 bytes, so the subtraction cannot wrap. A bare header of 21
  // bytes must say 20.
  if (!header || header->length != message.size() - 1) return reply;
  reply.mid = header->mid;
  // Tested before the expected MID, because a refusal arrives in place of the answer the request
  // waits for.
  if (header->mid == mid::kCommandError) {
    // At least 27 bytes: 20 of header, 4 of MID, 2 of code and the NUL. Without this check the
    // subspan below could reach past a shorter message.
    if (message.size() < kErrorCodeOffset + kErrorCodeDigits + 1) return reply;
    const auto code = ParseDecimalField(message.subspan(kErrorCodeOffset, kErrorCodeDigits));
    if (!code) return reply;
    reply.errorCode = static_cast<std::uint16_t>(*code);
    const bool subscribed =
        subscribe && std::find(kSubscribedCodes.begin(), kSubscribedCodes.end(), *code) != kSubscribedCodes.end();
    reply.status = subscribed ? ReplyStatus::Accepted : ReplyStatus::Refused;
    if (subscribed) reply.errorCode = 0;
    return reply;
  }
  if (header->mid != expectedMid) return reply;
  if (header->mid == mid::kCommandAccepted || header->mid == mid::kCommunicationStartAck) {
    reply.status = ReplyStatus::Accepted;
    reply.errorCode = 0;
    return reply;
  }
  const auto data = DataOf(message);
  if (!IsStoredLength(header->mid, data.size())) return reply;
  reply.status = ReplyStatus::Data;
  reply.errorCode = 0;
  reply.data = data;
  return reply;
}

std::optional<Push> ParsePush(std::span<const std::uint8_t> message) {
  if (message.size() < kMinMessage) return std::nullopt;
  // The length field is not compared with the size here, so the caller must pass exactly one
  // message; bytes of a following one would count as data.
  const auto mid = ParseDecimalField(message.subspan(kMidOffset, kMidDigits));
  if (!mid) return std::nullopt;
  Push push{.mid = static_cast<std::uint32_t>(*mid), .data = DataOf(message)};
  switch (push.mid) {
    case mid::kParameterSetSelected:
    case mid::kJobInfo:
    case mid::kVin:
    case mid::kLastResult:
    case mid::kAlarm:
    case mid::kAlarmStatus:
    case mid::kIdentifiers:
    case mid::kAutoManual:
      push.acknowledgement = push.mid + 1;
      // The length decides only about storing: a push of an unlisted length is still acknowledged.
      push.store = IsStoredLength(push.mid, push.data.size());
      return push;
    case mid::kAlarmAcknowledgedOnController:
      push.acknowledgement = push.mid + 1;
      return push;
    case mid::kMultiSpindleStatus:
    case mid::kMultiSpindleResult:
    case mid::kJobLineControlStarted:
    case mid::kJobLineAlert1:
    case mid::kJobLineAlert2:
    case mid::kJobLineControlDone:
      return push;  // subscriptions the driver never makes: ignored
    default:
      return std::nullopt;
  }
}

}  // namespace nx::open_protocol
