#include "drivers/protocols/pccc/messages.h"

#include <algorithm>
#include <bit>

#include "drivers/protocols/common/word_order.h"
#include "platform/bytes/byte_reader.h"

namespace nx::pccc {
namespace {

std::vector<std::uint8_t> StartMessage(const MessageHeader& header, std::uint8_t function) {
  return {header.dst,
          header.src,
          kCommand,
          0,
          static_cast<std::uint8_t>(header.tns & 0xFF),
          static_cast<std::uint8_t>(header.tns >> 8),
          function};
}

void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

std::uint32_t SwapHalves(std::uint32_t bits) { return (bits << 16) | (bits >> 16); }

}  // namespace

void PutExtended(std::vector<std::uint8_t>& out, unsigned value) {
  if (value < kExtendedNumber) {
    out.push_back(static_cast<std::uint8_t>(value));
    return;
  }
  out.push_back(static_cast<std::uint8_t>(kExtendedNumber));
  AppendU16(out, static_cast<std::uint16_t>(value));
}

std::vector<std::uint8_t> BuildTypedRead(const MessageHeader& header, unsigned fileNumber, std::uint8_t fileType,
                                         unsigned element, std::uint8_t byteCount) {
  auto out = StartMessage(header, fnc::kTypedRead);
  out.push_back(byteCount);
  PutExtended(out, fileNumber);
  out.push_back(fileType);
  PutExtended(out, element);
  out.push_back(0);
  return out;
}

std::vector<std::uint8_t> BuildTypedMaskedWrite(const MessageHeader& header, const MaskedWrite& write) {
  if (write.data.size() > (write.extendedCount ? 0xFFFFu : 0xFFu)) return {};
  auto out = StartMessage(header, fnc::kTypedMaskedWrite);
  if (write.extendedCount) {
    out.push_back(static_cast<std::uint8_t>(kExtendedNumber));
    AppendU16(out, static_cast<std::uint16_t>(write.data.size()));
  } else {
    out.push_back(static_cast<std::uint8_t>(write.data.size()));
  }
  if (write.functionFile) {
    out.push_back(static_cast<std::uint8_t>(write.fileNumber));
  } else {
    PutExtended(out, write.fileNumber);
  }
  out.push_back(write.fileType);
  PutExtended(out, write.element);
  out.push_back(write.subElement);
  AppendU16(out, write.mask);
  out.insert(out.end(), write.data.begin(), write.data.end());
  return out;
}

std::vector<std::uint8_t> BuildRtcBlockWrite(const MessageHeader& header, std::uint8_t instance,
                                             std::span<const std::uint8_t, kRtcBlockBytes> data) {
  auto out = StartMessage(header, fnc::kTypedWrite);
  out.push_back(static_cast<std::uint8_t>(kRtcBlockBytes));
  out.push_back(instance);
  out.push_back(kRtcBlockType);
  out.push_back(0);
  out.push_back(0);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<std::uint8_t> BuildFunctionFileRead(const MessageHeader& header, std::span<const FunctionFileItem> items) {
  auto out = StartMessage(header, fnc::kFunctionFileRead);
  for (const FunctionFileItem& item : items) {
    out.insert(out.end(), {0x56, item.instance, item.fileType, item.element, item.subElement});
  }
  return out;
}

std::vector<std::uint8_t> BuildWordRangeRead(const MessageHeader& header, unsigned fileNumber, unsigned element,
                                             std::uint8_t byteCount) {
  auto out = StartMessage(header, fnc::kWordRangeRead);
  out.insert(out.end(), {0, 0, static_cast<std::uint8_t>(byteCount / 2), 0, kLevelFileElement});
  PutExtended(out, fileNumber);
  PutExtended(out, element);
  out.push_back(byteCount);
  return out;
}

std::vector<std::uint8_t> BuildWordRangeWrite(const MessageHeader& header, const WordRangeWrite& write) {
  auto out = StartMessage(header, fnc::kWordRangeWrite);
  out.insert(out.end(), {0, 0, write.totalTransaction, 0, write.levelMask});
  PutExtended(out, write.fileNumber);
  PutExtended(out, write.element);
  if (write.levelMask == kLevelFileElementSub) out.push_back(write.subElement);
  out.insert(out.end(), write.data.begin(), write.data.end());
  return out;
}

std::vector<std::uint8_t> BuildReadModifyWrite(const MessageHeader& header, const ReadModifyWrite& write) {
  auto out = StartMessage(header, fnc::kReadModifyWrite);
  out.push_back(write.levelMask);
  PutExtended(out, write.fileNumber);
  PutExtended(out, write.element);
  if (write.levelMask == kLevelFileElementSub) out.push_back(write.subElement);
  AppendU16(out, write.andMask);
  AppendU16(out, write.orMask);
  return out;
}

std::string_view ReplyCauseName(ReplyCause cause) {
  switch (cause) {
    case ReplyCause::Ok:
      return "ok";
    case ReplyCause::Short:
      return "short reply";
    case ReplyCause::Status:
      return "status error";
    case ReplyCause::TnsMismatch:
      return "transaction number mismatch";
    case ReplyCause::LengthMismatch:
      return "reply length mismatch";
  }
  return "unknown";
}

ReplyVerdict CheckReply(std::span<const std::uint8_t> reply, std::uint16_t tns, std::optional<std::size_t> readBytes) {
  ReplyVerdict verdict;
  bytes::ByteReader r(reply);
  std::uint8_t dst = 0, src = 0, cmd = 0;
  std::uint16_t replyTns = 0;
  if (!r.u8(dst) || !r.u8(src) || !r.u8(cmd) || !r.u8(verdict.status) || !r.u16le(replyTns)) return verdict;
  if (verdict.status != 0) {
    verdict.cause = ReplyCause::Status;
    if (verdict.status == kExtendedStatus) r.u8(verdict.extendedStatus);
    return verdict;
  }
  if (replyTns != tns) {
    verdict.cause = ReplyCause::TnsMismatch;
    return verdict;
  }
  const auto data = reply.subspan(kHeaderLength);
  if (readBytes && data.size() != *readBytes) {
    verdict.cause = ReplyCause::LengthMismatch;
    return verdict;
  }
  verdict.cause = ReplyCause::Ok;
  verdict.data = data;
  return verdict;
}

std::size_t UnpackFunctionFileReply(std::span<const std::uint8_t> data, std::size_t items,
                                    std::span<std::uint8_t> out) {
  // Three bytes an item, no more and no fewer: anything else is not the answer to these items.
  if (data.size() != items * 3 || out.size() < items * 2) return 0;
  bytes::ByteReader r(data);
  for (std::size_t i = 0; i < items; ++i) {
    std::uint8_t status = 0;
    r.u8(status);
    r.bytes(2, out.data() + i * 2);
  }
  return items * 2;
}

void SwapBytesInWords(std::span<std::uint8_t> bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
}

float DecodeFloat(std::span<const std::uint8_t, 4> bytes, bool swapHalves) {
  std::uint32_t bits = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                       (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
  if (swapHalves) bits = SwapHalves(bits);
  return protocols::ZeroIfNotNormal(std::bit_cast<float>(bits));
}

std::array<std::uint8_t, 4> EncodeFloat(float value, bool swapHalves) {
  std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  if (swapHalves) bits = SwapHalves(bits);
  return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits >> 16),
          static_cast<std::uint8_t>(bits >> 24)};
}

std::vector<std::uint8_t> EncodeStString(std::string_view text) {
  const std::size_t length = std::min(text.size(), kMaxStLength);
  std::vector<std::uint8_t> out;
  out.reserve(2 + length + length % 2);
  AppendU16(out, static_cast<std::uint16_t>(length));
  out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
  if (length % 2 != 0) out.push_back(0);
  SwapBytesInWords(std::span(out).subspan(2));
  return out;
}

std::optional<std::string> DecodeStString(std::span<const std::uint8_t> data) {
  if (data.size() < 2) return std::nullopt;
  const std::size_t length = static_cast<std::size_t>(data[0] | (data[1] << 8));
  const std::size_t padded = length + (length % 2);
  if (length > kMaxStLength || data.size() < 2 + padded) return std::nullopt;
  std::vector<std::uint8_t> chars(data.begin() + 2, data.begin() + 2 + static_cast<std::ptrdiff_t>(padded));
  SwapBytesInWords(chars);
  return std::string(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(length));
}

}  // namespace nx::pccc
