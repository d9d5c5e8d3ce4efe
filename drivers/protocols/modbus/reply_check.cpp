#include "drivers/protocols/modbus/reply_check.h"

#include <algorithm>

#include "platform/bytes/byte_reader.h"

namespace nx::modbus {
namespace {

Verdict Refuse(Cause cause) { return {.cause = cause}; }

// Whether `remaining` bytes are exactly the `declared` ones a field announced.
Cause LengthCause(std::size_t remaining, std::size_t declared) {
  if (remaining < declared) return Cause::Short;
  if (remaining > declared) return Cause::TooLong;
  return Cause::Ok;
}

Verdict CheckException(bytes::ByteReader& reply) {
  std::uint8_t code;
  if (!reply.u8(code)) return Refuse(Cause::Short);
  if (!reply.empty()) return Refuse(Cause::TooLong);
  return {.cause = Cause::Exception, .exceptionCode = code};
}

Verdict CheckCounted(const Expectation& expect, std::span<const std::uint8_t> pdu, bytes::ByteReader& reply) {
  std::uint8_t count;
  if (!reply.u8(count)) return Refuse(Cause::Short);
  const bool longer = expect.longerByteCount && count > expect.byteCount;
  if (!expect.anyByteCount && !longer && count != expect.byteCount) return Refuse(Cause::BadCount);
  if (const Cause cause = LengthCause(reply.remaining(), count); cause != Cause::Ok) {
    return Refuse(cause);
  }
  return {.cause = Cause::Ok, .data = pdu.subspan(reply.position(), longer ? expect.byteCount : count)};
}

Verdict CheckEcho(const Request& request, std::span<const std::uint8_t> pdu, bytes::ByteReader& reply) {
  const std::size_t echoLength = request.expect.echoLength;
  if (const Cause cause = LengthCause(reply.remaining(), echoLength); cause != Cause::Ok) {
    return Refuse(cause);
  }
  const auto echoed = pdu.subspan(reply.position(), echoLength);
  const auto sent = request.Pdu().subspan(1);
  if (request.expect.compareEcho &&
      (sent.size() < echoLength || !std::equal(echoed.begin(), echoed.end(), sent.begin()))) {
    return Refuse(Cause::BadEcho);
  }
  return {.cause = Cause::Ok};
}

}  // namespace

Verdict CheckPdu(const Request& request, std::span<const std::uint8_t> pdu) {
  bytes::ByteReader reply{pdu};
  std::uint8_t function;
  if (!reply.u8(function)) return Refuse(Cause::Short);
  if (function == (request.Function() | kExceptionFlag) && request.Function() < kExceptionFlag) {
    return CheckException(reply);
  }
  if (function != request.Function()) return Refuse(Cause::WrongFunction);
  if (request.expect.shape == ReplyShape::Counted) return CheckCounted(request.expect, pdu, reply);
  return CheckEcho(request, pdu, reply);
}

}  // namespace nx::modbus
