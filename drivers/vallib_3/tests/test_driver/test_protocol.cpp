#include "drivers/vallib_3/tests/test_driver/test_protocol.h"

#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"

namespace test_driver {

Frame EncodeRequest(const Request& request) {
  Frame frame;
  nx::bytes::ByteWriter out(frame);
  out.u8(request.function);
  out.u8(request.unit);
  out.u16le(request.address);
  if (request.function == kWriteRequest) {
    out.u16le(request.value);
  } else {
    out.u8(request.count);
  }
  return frame;
}

std::optional<Request> DecodeRequest(std::span<const BYTE> frame) {
  nx::bytes::ByteReader in(frame);
  Request request;
  if (!in.u8(request.function) || !in.u8(request.unit) || !in.u16le(request.address)) return std::nullopt;
  const bool complete = request.function == kWriteRequest  ? in.u16le(request.value)
                        : request.function == kReadRequest ? in.u8(request.count) && request.count > 0
                                                           : false;
  if (!complete || in.remaining() != 0) return std::nullopt;
  return request;
}

Frame ReadReply(BYTE unit, std::span<const WORD> values) {
  Frame frame;
  nx::bytes::ByteWriter out(frame);
  out.u8(kReadReply);
  out.u8(unit);
  out.u8(static_cast<BYTE>(values.size()));
  for (WORD value : values) out.u16le(value);
  return frame;
}

Frame WriteReply(BYTE unit, WORD address) {
  Frame frame;
  nx::bytes::ByteWriter out(frame);
  out.u8(kWriteReply);
  out.u8(unit);
  out.u16le(address);
  return frame;
}

Frame Refusal(BYTE unit, BYTE function) { return Frame{kRefusal, unit, function}; }

int ReplyLength(std::span<const BYTE> head) {
  if (head.empty()) return 0;
  switch (head[0]) {
    case kReadReply:
      return head.size() < 3 ? 0 : 3 + 2 * head[2];
    case kWriteReply:
      return 4;
    case kRefusal:
      return 3;
    default:
      return -1;
  }
}

ReplyCheck CheckReply(std::span<const BYTE> reply, const Request& request) {
  nx::bytes::ByteReader in(reply);
  BYTE function = 0;
  BYTE unit = 0;
  if (!in.u8(function) || !in.u8(unit)) return ReplyCheck::WrongFunction;
  if (unit != request.unit) return ReplyCheck::WrongUnit;
  BYTE refused = 0;
  if (function == kRefusal)
    return in.u8(refused) && refused == request.function ? ReplyCheck::Refused : ReplyCheck::WrongFunction;
  if (request.function == kReadRequest && function == kReadReply) {
    BYTE count = 0;
    return in.u8(count) && count == request.count && in.remaining() == 2u * count ? ReplyCheck::Ok
                                                                                  : ReplyCheck::WrongCount;
  }
  if (request.function == kWriteRequest && function == kWriteReply) {
    WORD address = 0;
    return in.u16le(address) && address == request.address ? ReplyCheck::Ok : ReplyCheck::WrongAddress;
  }
  return ReplyCheck::WrongFunction;
}

WORD ReplyValue(std::span<const BYTE> reply, std::size_t n) {
  nx::bytes::ByteReader in(reply);
  WORD value = 0;
  if (!in.skip(3 + 2 * n)) return 0;
  in.u16le(value);
  return value;
}

}  // namespace test_driver
