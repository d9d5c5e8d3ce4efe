#include "drivers/protocols/modbus/gs_drive_frames.h"

#include "drivers/protocols/modbus/mbap_framing.h"
#include "platform/bytes/byte_order.h"

namespace nx::modbus {
namespace {

using bytes::ByteOrder;

constexpr std::uint8_t kReadUnit = 8;
constexpr std::uint8_t kWriteUnit = 0;
constexpr std::uint8_t kReadFunction = 3;
constexpr std::uint8_t kWriteFunction = 16;
constexpr std::uint8_t kExceptionBit = 0x80;
constexpr std::uint8_t kBadAddressCode = 2;
constexpr std::uint16_t kMaxLengthField = 513;
constexpr std::size_t kBeforeUnit = 6;
constexpr std::size_t kFunctionAt = 7;

void Store16(std::vector<std::uint8_t>& frame, std::size_t at, std::uint16_t value) {
  bytes::StoreUnsigned<ByteOrder::Big>(value, frame.data() + at);
}

std::uint16_t Load16(std::span<const std::uint8_t> frame, std::size_t at) {
  return bytes::LoadUnsigned<ByteOrder::Big, std::uint16_t>(frame.data() + at);
}

}  // namespace

std::vector<std::uint8_t> GsReadRequest(std::uint16_t transaction, std::uint16_t firstRegister, std::uint16_t count) {
  std::vector<std::uint8_t> frame(kGsReadLength);
  Store16(frame, 0, transaction);
  Store16(frame, 4, 6);
  frame[6] = kReadUnit;
  frame[7] = kReadFunction;
  Store16(frame, 8, firstRegister);
  Store16(frame, 10, count);
  return frame;
}

std::vector<std::uint8_t> GsWriteRequest(std::uint16_t transaction, std::uint16_t reg, std::uint16_t value) {
  std::vector<std::uint8_t> frame(kGsWriteLength);
  Store16(frame, 0, transaction);
  Store16(frame, 4, 9);
  frame[6] = kWriteUnit;
  frame[7] = kWriteFunction;
  Store16(frame, 8, reg);
  Store16(frame, 10, 1);
  frame[12] = 2;
  Store16(frame, 13, value);
  return frame;
}

GsReplyCheck CheckGsReply(const GsRequestShape& request, std::span<const std::uint8_t> frame, GsReply& reply) {
  const auto head = ReadMbapHeader(frame);
  if (!head || head->length < 1 || head->length > kMaxLengthField) return GsReplyCheck::FrameError;
  if (head->transaction != request.transaction) return GsReplyCheck::OtherTransaction;
  if (head->protocol != kMbapProtocolId) return GsReplyCheck::FrameError;
  // The frame must hold what its length declares, and a function code.
  if (frame.size() < kBeforeUnit + head->length || head->length < 2) return GsReplyCheck::FrameError;
  const auto pdu = frame.subspan(kFunctionAt, head->length - 1u);
  reply = GsReply{};
  const std::uint8_t function = pdu[0];
  if ((function & kExceptionBit) != 0) {
    if (pdu.size() < 2) return GsReplyCheck::FrameError;
    reply.exceptionCode = pdu[1];
    return reply.exceptionCode == kBadAddressCode ? GsReplyCheck::BadAddress : GsReplyCheck::Exception;
  }
  if (request.write) {
    if (function != kWriteFunction) return GsReplyCheck::Failed;
    if (pdu.size() < 5 || Load16(pdu, 1) != request.reg || Load16(pdu, 3) != 1) return GsReplyCheck::FrameError;
    return GsReplyCheck::Good;
  }
  // A read answered by another function carries no registers: the attempt fails.
  if (function != kReadFunction) return GsReplyCheck::Failed;
  if (pdu.size() < 2 || pdu[1] != 2u * request.count) return GsReplyCheck::BadLength;
  if (pdu.size() < 2u + pdu[1]) return GsReplyCheck::FrameError;
  reply.registers = pdu.subspan(2, pdu[1]);
  return GsReplyCheck::Good;
}

}  // namespace nx::modbus
