#include "drivers/protocols/ti505/camp_frames.h"

#include "drivers/protocols/ti505/hex_text.h"

namespace nx::ti505 {
namespace {

// "[", type, status, sequence before the body; checksum and "]" after it.
constexpr std::size_t kHeadCharacters = 1 + 2 + 1 + 1;
constexpr std::size_t kTailCharacters = 4 + 1;
constexpr std::size_t kErrorBodyCharacters = 2 + 4 * 4;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The envelope of a reply to a plain request, when its type and sequence are the awaited ones.
std::optional<CampEnvelope> OpenReply(std::string_view frame, CampMessage type, std::uint32_t sequence) {
  const auto envelope = OpenCampFrame(frame);
  if (!envelope || envelope->type != static_cast<std::uint8_t>(type) ||
      envelope->sequence != CampSequenceDigit(sequence)) {
    return std::nullopt;
  }
  return envelope;
}

// A count as a reply writes it: 0 means 256.
std::uint16_t ReplyCount(std::uint32_t written) {
  return written == 0 ? kMaxCampWords : static_cast<std::uint16_t>(written);
}

}  // namespace

std::uint16_t CampChecksum(std::string_view text) {
  std::uint16_t sum = 0;
  for (const char c : text) sum = static_cast<std::uint16_t>(sum + (static_cast<unsigned char>(c) % 128));
  return sum;
}

std::string CampFrame(CampMessage type, char status, std::uint32_t sequence, std::string_view body) {
  std::string frame;
  frame.reserve(kHeadCharacters + body.size() + kTailCharacters);
  frame.push_back(kCampFrameStart);
  frame.push_back(static_cast<char>('0' + static_cast<std::uint8_t>(type) / 10));
  frame.push_back(static_cast<char>('0' + static_cast<std::uint8_t>(type) % 10));
  frame.push_back(status);
  frame.push_back(CampSequenceDigit(sequence));
  frame.append(body);
  AppendHex(frame, CampChecksum(std::string_view(frame).substr(1)), 4);
  frame.push_back(kCampFrameEnd);
  return frame;
}

std::optional<CampEnvelope> OpenCampFrame(std::string_view frame) {
  if (frame.size() < kHeadCharacters + kTailCharacters) return std::nullopt;
  if (frame.front() != kCampFrameStart || frame.back() != kCampFrameEnd) return std::nullopt;
  if (!IsDigit(frame[1]) || !IsDigit(frame[2]) || !IsDigit(frame[3]) || !IsDigit(frame[4])) return std::nullopt;
  const std::string_view checksumText = frame.substr(frame.size() - kTailCharacters, 4);
  const auto checksum = ParseUpperHex(checksumText);
  if (!checksum) return std::nullopt;
  if (CampChecksum(frame.substr(1, frame.size() - 1 - kTailCharacters)) != *checksum) return std::nullopt;
  CampEnvelope envelope;
  envelope.type = static_cast<std::uint8_t>((frame[1] - '0') * 10 + (frame[2] - '0'));
  envelope.status = frame[3];
  envelope.sequence = frame[4];
  envelope.body = frame.substr(kHeadCharacters, frame.size() - kHeadCharacters - kTailCharacters);
  return envelope;
}

CampReply JudgeCampErrorBody(std::string_view body) {
  CampReply reply;
  if (body.size() != kErrorBodyCharacters || body.substr(0, 2) != "04") return reply;
  const auto words = ParseHexWords(body.substr(2));
  if (!words) return reply;
  reply.kind = CampReply::Kind::Error;
  reply.errorCode = (*words)[2];
  reply.extendedCode = (*words)[3];
  return reply;
}

std::string CampAddressWords(CampTarget target) {
  std::string words;
  AppendHex(words, static_cast<std::uint32_t>(target.code) << 8 | ((target.address >> 16) & 0xFF), 4);
  AppendHex(words, target.address & 0xFFFF, 4);
  return words;
}

std::string CampReadRequest(CampTarget target, std::uint16_t words, std::uint32_t sequence) {
  std::string body = CampAddressWords(target) + "01";
  AppendHex(body, words, 4);
  return CampFrame(CampMessage::ReadRequest, '0', sequence, body);
}

std::string CampWriteRequest(CampTarget target, std::uint16_t words, std::string_view data, std::uint32_t sequence) {
  std::string body = CampAddressWords(target);
  AppendHex(body, words & 0xFF, 2);
  body.append(data);
  return CampFrame(CampMessage::WriteRequest, '0', sequence, body);
}

CampReply JudgeCampReadReply(std::string_view frame, CampTarget target, std::uint16_t words, std::uint32_t sequence) {
  const auto envelope = OpenReply(frame, CampMessage::ReadReply, sequence);
  if (!envelope) return {};
  if (envelope->status != '0') return JudgeCampErrorBody(envelope->body);
  const std::string_view body = envelope->body;
  if (body.size() < 10 || body.substr(0, 8) != CampAddressWords(target)) return {};
  const auto count = ParseUpperHex(body.substr(8, 2));
  if (!count || ReplyCount(*count) != words) return {};
  auto data = ParseHexWords(body.substr(10));
  if (!data || data->size() != words) return {};
  CampReply reply;
  reply.kind = CampReply::Kind::Good;
  reply.words = std::move(*data);
  return reply;
}

CampReply JudgeCampWriteReply(std::string_view frame, CampTarget target, std::uint16_t words, std::uint32_t sequence) {
  const auto envelope = OpenReply(frame, CampMessage::WriteReply, sequence);
  if (!envelope) return {};
  if (envelope->status != '0') return JudgeCampErrorBody(envelope->body);
  const std::string_view body = envelope->body;
  if (body.size() != 14 || body.substr(0, 8) != CampAddressWords(target) || body.substr(8, 2) != "01") return {};
  const auto count = ParseUpperHex(body.substr(10, 4));
  if (!count || ReplyCount(*count) != words) return {};
  CampReply reply;
  reply.kind = CampReply::Kind::Good;
  return reply;
}

}  // namespace nx::ti505
