#include "drivers/protocols/koyo/ecom_frames.h"

#include <algorithm>

#include "drivers/protocols/koyo/hap_header.h"
#include "platform/bytes/byte_order.h"

namespace nx::koyo {
namespace {

using bytes::ByteOrder;

// Command block bytes: what a request asks for and what a reply is.
constexpr std::uint8_t kBlockOption = 0x01;
constexpr std::uint8_t kReadFunction = 0x1E;
constexpr std::uint8_t kWriteFunction = 0x20;
constexpr std::uint8_t kBlockEnd = 0x31;
constexpr std::size_t kBlockHeadLength = 8;
constexpr std::uint8_t kBitBlockLength = 7;
constexpr std::uint8_t kBitOption = 0x01;
constexpr std::uint8_t kSetBit = 'D';
constexpr std::uint8_t kClearBit = 'E';
constexpr std::uint8_t kBitEnd = 0x17;
constexpr std::size_t kBitBlockSize = 11;
constexpr std::uint8_t kAcknowledgeCode = 0x20;
constexpr std::uint8_t kResponseCode = 0x22;
// Reply block: the kind, the command, the error word, then a response's data.
constexpr std::size_t kReplyHeadLength = 4;
constexpr std::size_t kAcknowledgeBlockLength = 6;

std::uint16_t Load16(std::span<const std::uint8_t> frame, std::size_t at) {
  return bytes::LoadUnsigned<ByteOrder::Little, std::uint16_t>(frame.data() + at);
}

std::vector<std::uint8_t> BlockCommand(std::uint8_t function, std::uint16_t wordAddress, std::size_t byteCount) {
  std::vector<std::uint8_t> block{
      kEcomBlockCommand, 0x00, kBlockOption, function, static_cast<std::uint8_t>(byteCount), 0, 0, kBlockEnd};
  bytes::StoreUnsigned<ByteOrder::Little>(wordAddress, block.data() + 5);
  return block;
}

// The command block of a well-formed frame; empty when the header or CRC is wrong.
std::span<const std::uint8_t> BlockOf(std::span<const std::uint8_t> frame) {
  if (!EcomSequence(frame)) return {};
  const std::size_t length = HapLength(frame);
  if (length == 0 || kEcomHeaderLength + length > frame.size()) return {};
  const auto block = frame.subspan(kEcomHeaderLength, length);
  if (HapCrc(block) != HapCrcField(frame)) return {};
  return block;
}

std::uint8_t BitCheck(std::span<const std::uint8_t> block) {
  std::uint8_t check = 0;
  for (std::size_t i = 5; i < 9; ++i) check ^= block[i];
  return check;
}

bool ParseBitWrite(std::span<const std::uint8_t> block, EcomRequest& request) {
  if (block.size() != kBitBlockSize || block[1] != 0 || block[2] != kBitBlockLength || block[3] != 0 ||
      block[4] != kBitOption || (block[5] != kSetBit && block[5] != kClearBit) || block[6] != kBitOption ||
      block[9] != kBitEnd || block[10] != BitCheck(block)) {
    return false;
  }
  request.kind = EcomRequest::Kind::BitWrite;
  request.set = block[5] == kSetBit;
  request.address = bytes::LoadUnsigned<ByteOrder::Big, std::uint16_t>(block.data() + 7);
  return true;
}

bool ParseBlock(std::span<const std::uint8_t> block, EcomRequest& request) {
  if (block.size() < kBlockHeadLength || block[1] != 0 || block[2] != kBlockOption || block[7] != kBlockEnd) {
    return false;
  }
  request.byteCount = block[4];
  request.address = Load16(block, 5);
  if (request.byteCount == 0) return false;
  if (block[3] == kReadFunction) {
    request.kind = EcomRequest::Kind::Read;
    return block.size() == kBlockHeadLength && request.byteCount % 2 == 0;
  }
  if (block[3] != kWriteFunction || block.size() != kBlockHeadLength + request.byteCount) return false;
  request.kind = EcomRequest::Kind::BlockWrite;
  request.data = block.subspan(kBlockHeadLength);
  return true;
}

std::vector<std::uint8_t> Reply(std::uint8_t code, std::uint16_t sequence, std::uint8_t command, std::uint16_t error,
                                std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> block{code, command, 0, 0};
  bytes::StoreUnsigned<ByteOrder::Little>(error, block.data() + 2);
  block.insert(block.end(), data.begin(), data.end());
  return HapFrame(sequence, block);
}

}  // namespace

std::uint16_t EcomCrc(std::span<const std::uint8_t> bytes) { return HapCrc(bytes); }

std::optional<std::uint16_t> EcomSequence(std::span<const std::uint8_t> frame) {
  if (!HasHapHeader(frame)) return std::nullopt;
  return HapSequence(frame);
}

std::vector<std::uint8_t> EcomRead(std::uint16_t sequence, std::uint16_t wordAddress, std::size_t byteCount) {
  const std::size_t even = byteCount + byteCount % 2;
  if (even == 0 || even > kMaxEcomBlockBytes) return {};
  return HapFrame(sequence, BlockCommand(kReadFunction, wordAddress, even));
}

std::vector<std::uint8_t> EcomBlockWrite(std::uint16_t sequence, std::uint16_t wordAddress,
                                         std::span<const std::uint8_t> data) {
  if (data.empty() || data.size() > kMaxEcomBlockBytes) return {};
  auto block = BlockCommand(kWriteFunction, wordAddress, data.size());
  block.insert(block.end(), data.begin(), data.end());
  return HapFrame(sequence, block);
}

std::vector<std::uint8_t> EcomBitWrite(std::uint16_t sequence, bool set, std::uint16_t bitAddress) {
  std::vector<std::uint8_t> block{
      kEcomBitCommand, 0, kBitBlockLength, 0, kBitOption, set ? kSetBit : kClearBit, kBitOption, 0, 0, kBitEnd, 0};
  bytes::StoreUnsigned<ByteOrder::Big>(bitAddress, block.data() + 7);
  block[10] = BitCheck(block);
  return HapFrame(sequence, block);
}

bool ParseEcomRequest(std::span<const std::uint8_t> frame, EcomRequest& request) {
  const auto block = BlockOf(frame);
  if (block.empty() || kEcomHeaderLength + block.size() != frame.size()) return false;
  request = EcomRequest{};
  request.sequence = HapSequence(frame);
  if (block[0] == kEcomBitCommand) return ParseBitWrite(block, request);
  return block[0] == kEcomBlockCommand && ParseBlock(block, request);
}

std::uint8_t EcomCommandOf(std::span<const std::uint8_t> request) {
  return request.size() > kEcomHeaderLength ? request[kEcomHeaderLength] : 0;
}

EcomReplyCheck ParseEcomReply(std::span<const std::uint8_t> datagram, EcomReply& reply) {
  if (!EcomSequence(datagram) || datagram.size() < kEcomHeaderLength + kReplyHeadLength) {
    return EcomReplyCheck::BadHeader;
  }
  reply = EcomReply{};
  reply.sequence = HapSequence(datagram);
  const std::uint8_t code = datagram[kEcomHeaderLength];
  std::size_t length = 0;
  if (code == kAcknowledgeCode) {
    // An acknowledge is one fixed size; its check covers its block whatever the length says.
    if (datagram.size() != kEcomAcknowledgeLength) return EcomReplyCheck::BadKind;
    reply.kind = EcomReply::Kind::Acknowledge;
    length = kAcknowledgeBlockLength;
  } else if (code == kResponseCode) {
    length = HapLength(datagram);
    if (length < kReplyHeadLength || kEcomHeaderLength + length > datagram.size()) return EcomReplyCheck::BadHeader;
    reply.kind = EcomReply::Kind::Response;
  } else {
    return EcomReplyCheck::BadKind;
  }
  const auto block = datagram.subspan(kEcomHeaderLength, length);
  if (HapCrc(block) != HapCrcField(datagram)) return EcomReplyCheck::BadCrc;
  reply.command = block[1];
  reply.error = Load16(block, 2);
  if (reply.kind == EcomReply::Kind::Response) reply.data = block.subspan(kReplyHeadLength);
  return EcomReplyCheck::Good;
}

std::vector<std::uint8_t> EcomAcknowledge(std::uint16_t sequence, std::uint8_t command, std::uint16_t error) {
  const std::uint8_t pad[2] = {0, 0};
  return Reply(kAcknowledgeCode, sequence, command, error, pad);
}

std::vector<std::uint8_t> EcomResponse(std::uint16_t sequence, std::uint8_t command, std::uint16_t error,
                                       std::span<const std::uint8_t> data) {
  return Reply(kResponseCode, sequence, command, error, data);
}

}  // namespace nx::koyo
