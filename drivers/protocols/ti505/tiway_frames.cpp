#include "drivers/protocols/ti505/tiway_frames.h"

#include <algorithm>

#include "drivers/protocols/ti505/hex_text.h"
#include "drivers/protocols/ti505/nitp_frames.h"

namespace nx::ti505 {
namespace {

constexpr char kFrameStart = ':';
constexpr char kFrameEnd = ';';
constexpr char kLineFeed = '\n';
// ':', the length word, the checksum word and ';'.
constexpr std::size_t kFrameOverheadCharacters = 1 + 4 + 4 + 1;
// The length and checksum words of a reply's text.
constexpr std::size_t kReplyWordCharacters = 4 + 4;
// The address, count and primitive words of a long frame.
constexpr std::size_t kLongHeaderBytes = 6;
// Replies shorter than these are error replies.
constexpr std::size_t kMinLongReplyCharacters = 20;
constexpr std::size_t kMinMacroReadReplyCharacters = kReplyWordCharacters + 2 * kTiwayMacroReadHeaderBytes;
constexpr std::size_t kShortErrorReplyCharacters = 14;
constexpr std::size_t kLongErrorReplyCharacters = 16;

std::uint16_t WordAt(std::span<const std::uint8_t> bytes, std::size_t index) {
  return static_cast<std::uint16_t>(bytes[index] << 8 | bytes[index + 1]);
}

// The 16-bit sum of `bytes` as big-endian words, a lone last byte as a high byte: the NITP
// checksum's sum.
std::uint16_t WordSum(std::span<const std::uint8_t> bytes) { return static_cast<std::uint16_t>(-NitpChecksum(bytes)); }

// The data word of a secondary's error, the first two data bytes.
std::optional<TiwayDataReply> SecondaryError(const TiwayLongHeader& header, std::span<const std::uint8_t> data) {
  if (data.size() < 2) return std::nullopt;
  TiwayDataReply reply;
  reply.kind = TiwayDataReply::Kind::SecondaryError;
  reply.header = header;
  reply.code = WordAt(data, 0);
  return reply;
}

// A reply too short for data: the adapter's error reply.
std::optional<TiwayDataReply> AdapterError(std::string_view text) {
  const auto error = ParseErrorReply(text);
  if (!error) return std::nullopt;
  TiwayDataReply reply;
  reply.kind = TiwayDataReply::Kind::AdapterError;
  reply.code = error->code;
  return reply;
}

}  // namespace

std::string FormatShortFrame(std::span<const std::uint8_t> bytes) {
  const std::size_t length = kFrameOverheadCharacters + 2 * bytes.size();
  if (length > kMaxTiwayFrameCharacters) return {};
  std::string frame;
  frame.reserve(length);
  frame.push_back(kFrameStart);
  AppendHex(frame, length, 4);
  for (const std::uint8_t byte : bytes) AppendHex(frame, byte, 2);
  AppendHex(frame, static_cast<std::uint16_t>(-(length + WordSum(bytes))), 4);
  frame.push_back(kFrameEnd);
  return frame;
}

std::string FormatLongFrame(const TiwayLongHeader& header, std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kLongHeaderBytes + data.size());
  const auto count = static_cast<std::uint16_t>(data.size() + 2);
  bytes.insert(bytes.end(), {header.status, header.secondary, static_cast<std::uint8_t>(count >> 8),
                             static_cast<std::uint8_t>(count & 0xFF), header.primitive, header.code});
  bytes.insert(bytes.end(), data.begin(), data.end());
  return FormatShortFrame(bytes);
}

std::optional<std::vector<std::uint8_t>> TiwayFrameBytes(std::string_view text) {
  if (text.size() < kReplyWordCharacters || text.size() % 2 != 0 || !IsUpperHex(text)) return std::nullopt;
  const std::uint32_t length = *ParseUpperHex(text.substr(0, 4));
  // The length counts ':' and ';' as well.
  if (length != text.size() + 2) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve((text.size() - kReplyWordCharacters) / 2);
  for (std::size_t i = 4; i + 4 < text.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(*ParseUpperHex(text.substr(i, 2))));
  const auto checksum = static_cast<std::uint16_t>(*ParseUpperHex(text.substr(text.size() - 4)));
  if (static_cast<std::uint16_t>(length + WordSum(bytes) + checksum) != 0) return std::nullopt;
  return bytes;
}

std::optional<TiwayLongReply> ParseLongReply(std::string_view text) {
  if (text.size() < kMinLongReplyCharacters) return std::nullopt;
  const auto bytes = TiwayFrameBytes(text);
  if (!bytes || bytes->size() < kLongHeaderBytes) return std::nullopt;
  // The count word counts the primitive word and the data bytes.
  if (WordAt(*bytes, 2) != bytes->size() - kLongHeaderBytes + 2) return std::nullopt;
  TiwayLongReply reply;
  reply.header = {(*bytes)[0], (*bytes)[1], (*bytes)[4], (*bytes)[5]};
  reply.data.assign(bytes->begin() + kLongHeaderBytes, bytes->end());
  return reply;
}

std::optional<TiwayErrorReply> ParseErrorReply(std::string_view text) {
  if (text.size() != kShortErrorReplyCharacters && text.size() != kLongErrorReplyCharacters) return std::nullopt;
  const auto bytes = TiwayFrameBytes(text);
  if (!bytes) return std::nullopt;
  TiwayErrorReply reply;
  reply.status = (*bytes)[0];
  reply.code = WordAt(*bytes, 1);
  if (bytes->size() > 3) reply.extra = (*bytes)[3];
  return reply;
}

std::optional<std::uint16_t> TiwayCommandReply::AdapterErrorCode() const {
  if (payload.size() < 3 || payload[0] != 0) return std::nullopt;
  return WordAt(payload, 1);
}

std::uint16_t TiwayCommandReply::Word(std::size_t index) const {
  return static_cast<std::uint16_t>(Byte(index) << 8 | Byte(index + 1));
}

std::optional<TiwayCommandReply> ParseCommandReply(std::string_view text, bool connect) {
  auto bytes = TiwayFrameBytes(text);
  if (!bytes || bytes->empty()) return std::nullopt;
  if (connect && bytes->size() != 2 && bytes->size() != 3) return std::nullopt;
  return TiwayCommandReply{std::move(*bytes)};
}

std::optional<TiwayDataReply> ParseMemoryReply(std::string_view text) {
  if (text.size() < kMinLongReplyCharacters) return AdapterError(text);
  auto reply = ParseLongReply(text);
  if (!reply) return std::nullopt;
  if (reply->header.primitive == 0) return SecondaryError(reply->header, reply->data);
  TiwayDataReply good;
  good.header = reply->header;
  good.data = std::move(reply->data);
  return good;
}

namespace {

// A loop or alarm reply's data after the primitive word: the result byte (0: the task failed,
// its code next and two more bytes when the reply carries them), two bytes, then the value.
std::optional<TiwayDataReply> ParseLoopAlarmReply(std::string_view text, bool read) {
  auto reply = ParseMemoryReply(text);
  if (!reply || reply->kind != TiwayDataReply::Kind::Good) return reply;
  const std::vector<std::uint8_t>& data = reply->data;
  if (data.empty()) return std::nullopt;
  if (data[0] == 0) {
    if (data.size() < 2) return std::nullopt;
    reply->kind = TiwayDataReply::Kind::TaskError;
    reply->code = data[1];
    if (data.size() >= 4) reply->extra = WordAt(data, 2);
    reply->data.clear();
    return reply;
  }
  constexpr std::size_t kValueOffset = 3;
  if (!read) {
    if (data.size() != 1) return std::nullopt;
    reply->data.clear();
    return reply;
  }
  if (data.size() < kValueOffset) return std::nullopt;
  reply->data.erase(reply->data.begin(), reply->data.begin() + kValueOffset);
  return reply;
}

}  // namespace

std::optional<TiwayDataReply> ParseLoopAlarmReadReply(std::string_view text) { return ParseLoopAlarmReply(text, true); }

std::optional<TiwayDataReply> ParseLoopAlarmWriteReply(std::string_view text) {
  return ParseLoopAlarmReply(text, false);
}

std::optional<TiwayDataReply> ParseMacroReadReply(std::string_view text) {
  if (text.size() < kMinMacroReadReplyCharacters) return AdapterError(text);
  const auto bytes = TiwayFrameBytes(text);
  if (!bytes) return std::nullopt;
  const std::span<const std::uint8_t> all(*bytes);
  const std::span<const std::uint8_t> data = all.subspan(kTiwayMacroReadHeaderBytes);
  const TiwayLongHeader header{all[0], all[4], all[5], all[6]};
  if (all[0] == 0) {
    TiwayDataReply reply;
    reply.kind = TiwayDataReply::Kind::AdapterError;
    reply.code = WordAt(all, 1);
    return reply;
  }
  if (all[0] != tiway_command::kReadMacro) return std::nullopt;
  if (all[1] == 0) return SecondaryError(header, data);
  TiwayDataReply reply;
  reply.header = header;
  reply.mrsw = WordAt(all, 7);
  const std::size_t count = std::min<std::size_t>(WordAt(all, 2), data.size());
  reply.data.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(count));
  return reply;
}

void TiwayReplyAssembler::Reset() {
  m_text.Clear();
  m_ended = false;
}

ReplyFeed TiwayReplyAssembler::Take(std::uint8_t c) {
  if (m_ended) return c == kLineFeed ? ReplyFeed::Whole : ReplyFeed::Pending;
  if (c == kFrameStart) return ReplyFeed::Pending;
  if (c == kFrameEnd) {
    m_ended = true;
    return ReplyFeed::Pending;
  }
  m_text.Add(static_cast<char>(c));
  return ReplyFeed::Pending;
}

}  // namespace nx::ti505
