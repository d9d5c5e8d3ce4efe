#include "tests/example_driver/protocol/register_frames.h"

#include "drivers/protocols/common/checksums.h"
#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"

namespace nx::example {
namespace {

constexpr std::size_t kCountAt = 4;

Bytes Sealed(Bytes frame) {
  frame.push_back(SumOf(std::span(frame).subspan(1)));
  return frame;
}

}  // namespace

std::uint8_t SumOf(std::span<const std::uint8_t> frame) { return protocols::Sum8(frame); }

Bytes EncodeRequest(const RegisterRequest& request) {
  Bytes frame;
  bytes::ByteWriter out(frame);
  out.u8(kStart);
  out.u8(request.station);
  out.u8(request.sequence);
  out.u8(request.write ? kWriteRegisters : kReadRegisters);
  out.u16be(request.address);
  out.u8(request.count);
  if (request.write) out.bytes(request.data.data(), request.data.size());
  return Sealed(std::move(frame));
}

std::optional<std::size_t> RequestLength(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kRequestHead) return std::nullopt;
  const std::size_t data = bytes[3] == kWriteRegisters ? 2 * std::size_t{bytes[6]} : 0;
  return kRequestHead + data + 1;
}

std::optional<RegisterRequest> DecodeRequest(std::span<const std::uint8_t> frame) {
  const auto length = RequestLength(frame);
  if (!length || frame.size() != *length || frame[0] != kStart) return std::nullopt;
  if (SumOf(frame.subspan(1, frame.size() - 2)) != frame.back()) return std::nullopt;
  bytes::ByteReader in(frame.subspan(1, frame.size() - 2));
  RegisterRequest request;
  std::uint8_t function = 0;
  if (!in.u8(request.station) || !in.u8(request.sequence) || !in.u8(function) || !in.u16be(request.address) ||
      !in.u8(request.count)) {
    return std::nullopt;
  }
  if (function != kReadRegisters && function != kWriteRegisters) return std::nullopt;
  if (request.count == 0 || request.count > kMaxRegisters) return std::nullopt;
  request.write = function == kWriteRegisters;
  const auto data = frame.subspan(kRequestHead, frame.size() - kRequestHead - 1);
  request.data.assign(data.begin(), data.end());
  return request;
}

Bytes EncodeReply(std::uint8_t station, std::uint8_t sequence, std::uint8_t status,
                  std::span<const std::uint8_t> data) {
  Bytes frame;
  bytes::ByteWriter out(frame);
  out.u8(kStart);
  out.u8(station);
  out.u8(sequence);
  out.u8(status);
  out.u8(static_cast<std::uint8_t>(data.size()));
  out.bytes(data.data(), data.size());
  return Sealed(std::move(frame));
}

RegisterReply CheckReply(const RegisterRequest& request, std::span<const std::uint8_t> frame) {
  RegisterReply reply;
  if (frame.size() < kReplyHead + 1 || frame.size() != kReplyHead + frame[kCountAt] + 1) return reply;
  if (frame[0] != kStart) return {.cause = ReplyCause::BadStart};
  if (SumOf(frame.subspan(1, frame.size() - 2)) != frame.back()) return {.cause = ReplyCause::BadSum};
  if (frame[1] != request.station) return {.cause = ReplyCause::WrongStation};
  if (frame[2] != request.sequence) return {.cause = ReplyCause::WrongSequence};
  reply.status = frame[3];
  const std::size_t count = frame[kCountAt];
  if (reply.status != kStatusOk) {
    reply.cause = count == 0 ? ReplyCause::Refused : ReplyCause::BadCount;
    return reply;
  }
  const std::size_t expected = request.write ? 0 : 2 * std::size_t{request.count};
  if (count != expected) return {.cause = ReplyCause::BadCount};
  reply.cause = ReplyCause::Ok;
  reply.data = frame.subspan(kReplyHead, count);
  return reply;
}

}  // namespace nx::example
