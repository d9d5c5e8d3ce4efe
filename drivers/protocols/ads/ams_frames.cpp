#include "drivers/protocols/ads/ams_frames.h"

#include <algorithm>

#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"

namespace nx::ads {
namespace {

using bytes::ByteReader;
using bytes::ByteWriter;

void WriteAddress(ByteWriter& out, const AmsAddress& address) {
  out.bytes(address.netId.data(), address.netId.size());
  out.u16le(address.port);
}

bool ReadAddress(ByteReader& in, AmsAddress& address) {
  return in.bytes(address.netId.size(), address.netId.data()) && in.u16le(address.port);
}

// A reply without data: refused for `cause`, or a passing write.
AdsReply WithoutData(ReplyCause cause, std::uint32_t error = 0) { return {cause, error, {}}; }

}  // namespace

AmsAddress AmsAddressFrom(std::span<const std::uint8_t, 8> bytes) {
  AmsAddress address;
  std::copy(bytes.begin(), bytes.begin() + 6, address.netId.begin());
  address.port = static_cast<std::uint16_t>(bytes[6] | (bytes[7] << 8));
  return address;
}

AmsBytes AmsFrame(const AmsHeader& header, std::span<const std::uint8_t> data) {
  AmsBytes frame;
  frame.reserve(kAmsFrameHead + data.size());
  ByteWriter out(frame);
  out.u16le(0);
  out.u32le(static_cast<std::uint32_t>(kAmsHeaderBytes + data.size()));
  WriteAddress(out, header.target);
  WriteAddress(out, header.source);
  out.u16le(header.command);
  out.u16le(header.stateFlags);
  out.u32le(static_cast<std::uint32_t>(data.size()));
  out.u32le(header.errorCode);
  out.u32le(header.invokeId);
  out.bytes(data.data(), data.size());
  return frame;
}

AmsBytes ReadRequestData(std::uint32_t group, std::uint32_t offset, std::uint32_t length) {
  AmsBytes data;
  ByteWriter out(data);
  out.u32le(group);
  out.u32le(offset);
  out.u32le(length);
  return data;
}

AmsBytes WriteRequestData(std::uint32_t group, std::uint32_t offset, std::span<const std::uint8_t> data) {
  AmsBytes request = ReadRequestData(group, offset, static_cast<std::uint32_t>(data.size()));
  request.insert(request.end(), data.begin(), data.end());
  return request;
}

AmsBytes ReadWriteRequestData(std::uint32_t group, std::uint32_t offset, std::uint32_t readLength,
                              std::span<const std::uint8_t> data) {
  AmsBytes request = ReadRequestData(group, offset, readLength);
  ByteWriter(request).u32le(static_cast<std::uint32_t>(data.size()));
  request.insert(request.end(), data.begin(), data.end());
  return request;
}

AmsBytes ResultReplyData(std::uint32_t result) {
  AmsBytes data;
  ByteWriter(data).u32le(result);
  return data;
}

AmsBytes ReadReplyData(std::uint32_t result, std::span<const std::uint8_t> data) {
  AmsBytes reply = ResultReplyData(result);
  ByteWriter(reply).u32le(static_cast<std::uint32_t>(data.size()));
  reply.insert(reply.end(), data.begin(), data.end());
  return reply;
}

std::optional<std::uint32_t> AmsTcpPacketLength(std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  std::uint16_t reserved = 0;
  std::uint32_t length = 0;
  if (!in.u16le(reserved) || !in.u32le(length)) return std::nullopt;
  if (reserved != 0 || length > kMaxAmsPacketBytes) return std::nullopt;
  return length;
}

std::optional<AmsPacket> ParseAmsFrame(std::span<const std::uint8_t> frame) {
  const std::optional<std::uint32_t> length = AmsTcpPacketLength(frame);
  if (!length || *length != frame.size() - kAmsTcpHeaderBytes || *length < kAmsHeaderBytes) return std::nullopt;
  ByteReader in(frame.subspan(kAmsTcpHeaderBytes));
  AmsPacket packet;
  std::uint32_t dataLength = 0;
  AmsHeader& header = packet.header;
  if (!ReadAddress(in, header.target) || !ReadAddress(in, header.source) || !in.u16le(header.command) ||
      !in.u16le(header.stateFlags) || !in.u32le(dataLength) || !in.u32le(header.errorCode) ||
      !in.u32le(header.invokeId) || dataLength != in.remaining()) {
    return std::nullopt;
  }
  packet.data = frame.subspan(kAmsFrameHead);
  return packet;
}

AdsRequestCheck ParseAdsRequest(const AmsPacket& packet) {
  const std::uint16_t command = packet.header.command;
  if ((packet.header.stateFlags & kStateResponseBit) != 0) return {RequestCause::NotRequest, {}};
  if (command != kCommandRead && command != kCommandWrite && command != kCommandReadWrite) {
    return {RequestCause::Unsupported, {}};
  }
  ByteReader in(packet.data);
  AdsRequest request;
  if (!in.u32le(request.group) || !in.u32le(request.offset) || !in.u32le(request.readLength)) {
    return {RequestCause::WrongLength, {}};
  }
  std::uint32_t writeLength = 0;
  if (command == kCommandWrite) writeLength = request.readLength;
  if (command == kCommandReadWrite && !in.u32le(writeLength)) return {RequestCause::WrongLength, {}};
  if (in.remaining() != writeLength) return {RequestCause::WrongLength, {}};
  request.data = packet.data.subspan(in.position());
  return {RequestCause::Ok, request};
}

AdsReply CheckAdsReply(const AmsHeader& request, std::uint32_t readLength, const AmsPacket& reply) {
  const AmsHeader& header = reply.header;
  if ((header.stateFlags & kStateResponseBit) == 0) return WithoutData(ReplyCause::NotResponse);
  if (header.command != request.command) return WithoutData(ReplyCause::WrongCommand);
  if (header.target != request.source || header.source != request.target) return WithoutData(ReplyCause::WrongRoute);
  if (header.errorCode != kErrorNone) return WithoutData(ReplyCause::AmsError, header.errorCode);
  ByteReader in(reply.data);
  std::uint32_t result = 0;
  if (!in.u32le(result)) return WithoutData(ReplyCause::Short);
  if (result != kErrorNone) return WithoutData(ReplyCause::AdsError, result);
  if (request.command != kCommandRead && request.command != kCommandReadWrite) return WithoutData(ReplyCause::Ok);
  std::uint32_t length = 0;
  if (!in.u32le(length)) return WithoutData(ReplyCause::Short);
  const bool lengthFits = request.command == kCommandRead ? length == readLength : length <= readLength;
  if (!lengthFits || length != in.remaining()) return WithoutData(ReplyCause::WrongLength);
  return {ReplyCause::Ok, kErrorNone, reply.data.subspan(8)};
}

}  // namespace nx::ads
