#include "drivers/protocols/ti505/packed_task_codes.h"

#include "drivers/protocols/ti505/hex_text.h"

namespace nx::ti505 {
namespace {

constexpr std::string_view kRequestPrefix = "0001000000";
constexpr std::string_view kReplyPrefix = "0001000000";
constexpr std::string_view kSubEnd = "????";
// The length digits, task code and end mark around a sub-request's words.
constexpr std::size_t kSubOverhead = 2 + 2 + kSubEnd.size();
// The length digits count themselves and two characters more.
constexpr std::size_t kLengthExtra = 2;
constexpr std::size_t kMinSubReply = 8;
constexpr std::size_t kMaxSubReply = 70;
constexpr std::uint16_t kMaxForcePage = 1023;
constexpr std::uint8_t kBitListLetter = 'p';
constexpr std::uint8_t kWordListLetter = 'x';
constexpr std::uint16_t kBitListStride = 4096;
constexpr std::uint16_t kWordListStride = 2048;

std::string SubRequest(std::uint8_t task, std::string_view words) {
  std::string sub;
  AppendHex(sub, kSubOverhead + words.size() + kLengthExtra, 2);
  AppendHex(sub, task, 2);
  sub.append(words);
  sub.append(kSubEnd);
  return sub;
}

std::string LocationWords(PackedLocation location) {
  std::string words;
  AppendHex(words, location.segmentWord, 4);
  AppendHex(words, location.addressWord, 4);
  return words;
}

bool IsForceListTask(std::uint8_t task) { return task == kTaskBitForceList || task == kTaskWordForceList; }

// The sub-reply `text` (its length digits to its end mark) judged against `expected`.
std::optional<PackedSubReply> JudgeSubReply(std::string_view text, PackedExpectation expected) {
  if (text.substr(text.size() - kSubEnd.size()) != kSubEnd) return std::nullopt;
  const auto status = ParseUpperHex(text.substr(2, 2));
  if (!status) return std::nullopt;
  const std::string_view payload = text.substr(4, text.size() - 4 - kSubEnd.size());
  PackedSubReply sub;
  if (*status == kTaskError) {
    const auto code = payload.size() == 2 ? ParseUpperHex(payload) : std::nullopt;
    if (!code) return std::nullopt;
    sub.kind = PackedSubReply::Kind::TaskError;
    sub.taskError = static_cast<std::uint8_t>(*code);
    return sub;
  }
  if (*status == kTaskNoneForced && IsForceListTask(expected.task)) {
    if (!payload.empty()) return std::nullopt;
    sub.kind = PackedSubReply::Kind::NoneForced;
    return sub;
  }
  if (*status != expected.task) return std::nullopt;
  auto words = ParseHexWords(payload);
  if (!words) return std::nullopt;
  if (expected.task == kTaskRead && words->size() != expected.words) return std::nullopt;
  if (expected.task == kTaskWrite && !words->empty()) return std::nullopt;
  sub.words = std::move(*words);
  return sub;
}

}  // namespace

std::string PackedReadSubRequest(PackedLocation location, std::uint8_t words) {
  std::string text = LocationWords(location);
  AppendHex(text, words, 2);
  return SubRequest(kTaskRead, text);
}

std::string PackedWriteSubRequest(PackedLocation location, std::uint32_t value, bool wide) {
  std::string text = LocationWords(location);
  AppendHex(text, value, wide ? 8 : 4);
  return SubRequest(kTaskWrite, text);
}

std::string PackedForceListSubRequest(const Ti505PackedSegment& row, bool words, std::uint32_t startAddress) {
  if (row.size == 0 || startAddress == 0) return {};
  const std::uint32_t page = (startAddress - 1) / row.size;
  const std::uint32_t offset = (startAddress - 1) % row.size + (row.offsetFromOne ? 1 : 0);
  if (page > kMaxForcePage) return {};
  std::string text;
  AppendHex(text, page | static_cast<std::uint32_t>(words ? kWordListLetter : kBitListLetter) << 8, 4);
  AppendHex(text, row.segment * (words ? kWordListStride : kBitListStride) + offset, 4);
  return SubRequest(words ? kTaskWordForceList : kTaskBitForceList, text);
}

std::string PackedRequest(std::span<const std::string> subRequests, std::uint32_t sequence) {
  std::string body(kRequestPrefix);
  for (const std::string& sub : subRequests) body.append(sub);
  return CampFrame(CampMessage::PackedRequest, '0', sequence, body);
}

PackedReply JudgePackedReply(std::string_view frame, std::span<const PackedExpectation> expected,
                             std::uint32_t sequence) {
  PackedReply reply;
  const auto envelope = OpenCampFrame(frame);
  if (!envelope || envelope->type != static_cast<std::uint8_t>(CampMessage::PackedReply) ||
      envelope->sequence != CampSequenceDigit(sequence)) {
    return reply;
  }
  if (envelope->status != '0') {
    const CampReply error = JudgeCampErrorBody(envelope->body);
    reply.kind = error.kind;
    reply.errorCode = error.errorCode;
    reply.extendedCode = error.extendedCode;
    return reply;
  }
  std::string_view rest = envelope->body;
  if (rest.substr(0, kReplyPrefix.size()) != kReplyPrefix) return reply;
  rest.remove_prefix(kReplyPrefix.size());
  std::vector<PackedSubReply> subs;
  subs.reserve(expected.size());
  for (const PackedExpectation& awaited : expected) {
    if (rest.size() < 2) return reply;
    const auto length = ParseUpperHex(rest.substr(0, 2));
    if (!length || *length < kMinSubReply + kLengthExtra) return reply;
    const std::size_t characters = *length - kLengthExtra;
    if (characters > kMaxSubReply || characters > rest.size()) return reply;
    auto sub = JudgeSubReply(rest.substr(0, characters), awaited);
    if (!sub) return reply;
    subs.push_back(std::move(*sub));
    rest.remove_prefix(characters);
  }
  if (!rest.empty()) return reply;
  reply.kind = CampReply::Kind::Good;
  reply.subReplies = std::move(subs);
  return reply;
}

}  // namespace nx::ti505
