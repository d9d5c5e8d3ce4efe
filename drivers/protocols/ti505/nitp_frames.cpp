#include "drivers/protocols/ti505/nitp_frames.h"

#include <optional>

#include "drivers/protocols/ti505/hex_text.h"

namespace nx::ti505 {
namespace {

constexpr std::uint8_t kFrameStart = ':';
constexpr std::uint8_t kFrameEnd = ';';
constexpr std::uint8_t kCarriageReturn = '\r';
constexpr std::uint8_t kLineFeed = '\n';
// ':' and ';' around the header and checksum words.
constexpr std::size_t kFrameOverheadCharacters = 1 + 4 + 4 + 1;
// The length and code bytes before a reply's data, and its checksum word after it.
constexpr std::size_t kReplyHeaderBytes = 2;
constexpr std::size_t kChecksumBytes = 2;

void AppendHex(std::vector<std::uint8_t>& out, std::uint8_t byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  out.push_back(static_cast<std::uint8_t>(kDigits[byte >> 4]));
  out.push_back(static_cast<std::uint8_t>(kDigits[byte & 0x0F]));
}

// The bytes the hex text spells; nothing when a character is no hex digit or one is left over.
std::optional<std::vector<std::uint8_t>> HexBytes(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const auto high = HexDigit(text[i]);
    const auto low = HexDigit(text[i + 1]);
    if (!high || !low) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(*high << 4 | *low));
  }
  return bytes;
}

}  // namespace

std::uint16_t NitpChecksum(std::span<const std::uint8_t> bytes) {
  std::uint16_t sum = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const std::uint16_t low = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    sum = static_cast<std::uint16_t>(sum + (bytes[i] << 8 | low));
  }
  return static_cast<std::uint16_t>(-sum);
}

std::vector<std::uint8_t> NitpFrame(std::uint8_t code, std::span<const std::uint8_t> body) {
  const std::size_t length = kFrameOverheadCharacters + 2 * body.size();
  if (length > kMaxNitpFrameCharacters) return {};
  std::vector<std::uint8_t> summed{static_cast<std::uint8_t>(length), code};
  summed.insert(summed.end(), body.begin(), body.end());
  const std::uint16_t checksum = NitpChecksum(summed);
  summed.push_back(static_cast<std::uint8_t>(checksum >> 8));
  summed.push_back(static_cast<std::uint8_t>(checksum & 0xFF));

  std::vector<std::uint8_t> frame;
  frame.reserve(length);
  frame.push_back(kFrameStart);
  for (const std::uint8_t byte : summed) AppendHex(frame, byte);
  frame.push_back(kFrameEnd);
  return frame;
}

void NitpReplyAssembler::Reset() {
  m_text.Clear();
  m_stage = Stage::Text;
}

ReplyFeed NitpReplyAssembler::Take(std::uint8_t c) {
  switch (m_stage) {
    case Stage::Text:
      if (c == kFrameStart) return ReplyFeed::Pending;
      if (c == kFrameEnd) {
        m_stage = Stage::Semicolon;
        return ReplyFeed::Pending;
      }
      m_text.Add(static_cast<char>(c));
      return ReplyFeed::Pending;
    case Stage::Semicolon:
      // Anything but CR after ';' leaves a reply that cannot be whole: it is judged as it is.
      if (c != kCarriageReturn) {
        m_text.MarkOverflowed();
        m_stage = Stage::Ended;
        return ReplyFeed::Whole;
      }
      m_stage = Stage::CarriageReturn;
      return ReplyFeed::Pending;
    case Stage::CarriageReturn:
      if (c != kLineFeed) m_text.MarkOverflowed();
      m_stage = Stage::Ended;
      return ReplyFeed::Whole;
    case Stage::Ended:
      return ReplyFeed::Pending;
  }
  return ReplyFeed::Pending;
}

Ti505Reply JudgeNitpReply(const NitpReplyAssembler& reply, std::uint8_t code, std::size_t dataBytes) {
  Ti505Reply judged;
  if (reply.Overflowed()) return judged;
  const auto bytes = HexBytes(reply.Text());
  if (!bytes || bytes->size() < kReplyHeaderBytes + kChecksumBytes) return judged;
  // The length counts ':' and ';' as well.
  if ((*bytes)[0] != reply.Text().size() + 2) return judged;
  const std::span<const std::uint8_t> all(*bytes);
  const std::span<const std::uint8_t> summed = all.first(all.size() - kChecksumBytes);
  const std::uint16_t checksum = static_cast<std::uint16_t>(all[all.size() - 2] << 8 | all[all.size() - 1]);
  if (NitpChecksum(summed) != checksum) return judged;
  const std::span<const std::uint8_t> payload = summed.subspan(kReplyHeaderBytes);

  const std::uint8_t replyCode = (*bytes)[1];
  if (replyCode == kErrorReplyCode) {
    if (payload.empty()) return judged;
    judged.kind = Ti505Reply::Kind::Error;
    judged.errorCode = payload[0];
    return judged;
  }
  if (replyCode != code || payload.size() != dataBytes) return judged;
  judged.kind = Ti505Reply::Kind::Good;
  judged.data.assign(payload.begin(), payload.end());
  return judged;
}

}  // namespace nx::ti505
