/*
 * Simulates a communications module that answers CAMP frames over a word memory keyed by code and
 * 0-based index. Answer opens the frame, notes its type and passes the body to Plain, for one
 * block of words, or to Packed, which cuts it into sub-requests for SubReply. Both paths end in
 * Read and Write, where IndexOf turns element numbers into word indexes. A reply repeats the
 * request's sequence and has its type plus one. The memory accessors take m_mutex themselves and
 * hold it briefly, so none of them may be called with the lock held.
 */
#include "drivers/ti505/tests/sim/ti505/cp_module_505.h"

#include <algorithm>

#include "drivers/protocols/ti505/camp_frames.h"
#include "drivers/protocols/ti505/hex_text.h"
#include "drivers/protocols/ti505/packed_segments.h"
#include "drivers/protocols/ti505/packed_task_codes.h"
#include "drivers/ti505/common/addressing/ethernet_memory_types.h"

namespace nx::sim {
namespace {

using ti505::AppendHex;
using ti505::CampMessage;
using ti505::ParseUpperHex;

constexpr std::uint16_t kBccMismatch = 116;
constexpr std::uint16_t kInvalidAddress = 131;
constexpr std::uint16_t kWordCountMismatch = 130;
constexpr std::uint16_t kInvalidCommand = 133;
constexpr std::uint8_t kDrumCode = 18;
constexpr std::uint32_t kPointsPerWord = 16;
constexpr std::uint32_t kDrumSteps = 16;
constexpr std::size_t kMaxPointsInSubReply = 15;
constexpr std::uint16_t kNumberedMask = 0x7FC0;
constexpr std::uint16_t kPagedBase = 0x7800;
constexpr std::uint16_t kMaxPage = 1023;
constexpr std::string_view kPackedPrefix = "0001000000";
constexpr std::string_view kSubEnd = "????";

// Tells whether an element takes two words of memory. Force-list rows are passed over, and a code
// missing from the table counts as one word.
bool IsWideCode(std::uint8_t code) {
  for (const auto& type : ti505::EthernetMemoryTypes()) {
    if (type.code == code && !ti505::IsForceList(type)) {
      return type.defaultType == DATATYPE_DWORD || type.defaultType == DATATYPE_FLOAT;
    }
  }
  return false;
}

bool IsDiscreteCode(std::uint8_t code) { return code >= 6 && code <= 8; }

// The code goes in as four hex digits: 116 gives "0400000000", "0074", "0000".
std::string ErrorBody(std::uint16_t code) {
  std::string body = "0400000000";
  AppendHex(body, code, 4);
  body += "0000";
  return body;
}

std::string SubReplyOf(std::uint8_t status, std::string_view payload) {
  std::string sub;
  // The length counts two characters more than the sub-reply holds. With an empty payload the text
  // has 8 characters and the length says 0A. Packed takes the same 2 off the lengths of
  // sub-requests.
  AppendHex(sub, 2 + 2 + payload.size() + kSubEnd.size() + 2, 2);
  AppendHex(sub, status, 2);
  sub.append(payload);
  sub.append(kSubEnd);
  return sub;
}

// The view refers to the caller's bytes and is valid only as long as they are.
std::string_view Text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

Bytes BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The code and 1-based element number a packed sub-request's segment and address words reach.
std::optional<std::pair<std::uint8_t, std::uint32_t>> Locate(std::uint16_t segmentWord, std::uint16_t addressWord,
                                                             bool ti565) {
  // Finds the first table row with this segment whose addressing matches: rows with a size are
  // paged, rows without are numbered. Codes from 192 up are skipped, as SubReply serves the force
  // lists by itself. With ti565 set, codes 6 to 8 are also tried through their own lookup.
  const auto first = [&](std::uint8_t segment, bool sized) -> const ti505::Ti505PackedSegment* {
    for (const auto& row : ti505::Ti505PackedSegments()) {
      if (row.segment == segment && (row.size > 0) == sized && row.code < 192) return &row;
    }
    for (const std::uint8_t code : {6, 7, 8}) {
      const auto* row = ti565 ? ti505::FindPackedSegment(code, true) : nullptr;
      if (row != nullptr && row->segment == segment && !sized) return row;
    }
    return nullptr;
  };
  // Numbered form: the low six bits are the segment and the address word is the element number
  // itself, so 0x7FC5 with address 20 is element 20 of segment 5. Bit 15 is ignored.
  if ((segmentWord & kNumberedMask) == kNumberedMask) {
    const auto* row = first(static_cast<std::uint8_t>(segmentWord & ~0xFFC0 & 0xFFFF), false);
    if (row == nullptr) return std::nullopt;
    return std::pair<std::uint8_t, std::uint32_t>{row->code, addressWord};
  }
  // Paged form: 0x7800 to 0x7BFF stand for pages 0 to 1023.
  if (segmentWord < kPagedBase || segmentWord > kPagedBase + kMaxPage) return std::nullopt;
  const auto* row = first(static_cast<std::uint8_t>(addressWord / 2048), true);
  if (row == nullptr) return std::nullopt;
  // Address 4101 is 2 * 2048 + 5, so segment 2 and remainder 5: in page 0 that is element 6, or
  // element 5 for a type whose offsets start from one. For such a type a remainder of 0 wraps and
  // the later + 1 brings it back, giving number 0 in page 0, which IndexOf refuses.
  const std::uint32_t offset = addressWord % 2048 - (row->offsetFromOne ? 1 : 0);
  return std::pair<std::uint8_t, std::uint32_t>{row->code, (segmentWord - kPagedBase) * row->size + offset + 1};
}

}  // namespace

void CpModule505::SetWordAt(std::uint8_t code, std::uint32_t index, std::uint16_t value) {
  std::lock_guard lock(m_mutex);
  m_words[{code, index}] = value;
}

std::uint16_t CpModule505::WordAt(std::uint8_t code, std::uint32_t index) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_words.find({code, index});
  return found == m_words.end() ? 0 : found->second;
}

// The number must be one IndexOf accepts, from 1 to m_highest, because its result is dereferenced
// unchecked. The same holds for Word, SetLong and Long.
void CpModule505::SetWord(std::uint8_t code, std::uint32_t number, std::uint16_t value) {
  SetWordAt(code, *IndexOf(code, number), value);
}
std::uint16_t CpModule505::Word(std::uint8_t code, std::uint32_t number) const {
  return WordAt(code, *IndexOf(code, number));
}
// The high word comes first: 0x00012345 is stored as 0x0001 and then 0x2345. For a wide code,
// number 3 occupies words 4 and 5.
void CpModule505::SetLong(std::uint8_t code, std::uint32_t number, std::uint32_t value) {
  const std::uint32_t index = *IndexOf(code, number);
  SetWordAt(code, index, static_cast<std::uint16_t>(value >> 16));
  SetWordAt(code, index + 1, static_cast<std::uint16_t>(value));
}
std::uint32_t CpModule505::Long(std::uint8_t code, std::uint32_t number) const {
  const std::uint32_t index = *IndexOf(code, number);
  return static_cast<std::uint32_t>(WordAt(code, index)) << 16 | WordAt(code, index + 1);
}
// Points are packed 16 to a word from bit 0, so point 18 is bit 1 of word 1. The number counts
// from 1 and is not compared with m_highest.
void CpModule505::SetPoint(std::uint8_t code, std::uint32_t number, bool on) {
  const std::uint32_t index = (number - 1) / kPointsPerWord;
  const auto mask = static_cast<std::uint16_t>(1u << ((number - 1) % kPointsPerWord));
  const std::uint16_t word = WordAt(code, index);
  SetWordAt(code, index, static_cast<std::uint16_t>(on ? word | mask : word & ~mask));
}
bool CpModule505::Point(std::uint8_t code, std::uint32_t number) const {
  return (WordAt(code, (number - 1) / kPointsPerWord) >> ((number - 1) % kPointsPerWord) & 1) != 0;
}

void CpModule505::SetForced(std::uint8_t code, std::vector<std::uint16_t> points) {
  std::lock_guard lock(m_mutex);
  m_forced[code] = std::move(points);
}

void CpModule505::SetHighestNumber(std::uint32_t highest) {
  std::lock_guard lock(m_mutex);
  m_highest = highest;
}

std::vector<std::uint8_t> CpModule505::Messages() const {
  std::lock_guard lock(m_mutex);
  return m_messages;
}

// Gives the index of an element's first word, or nothing for number 0 or one above the limit. Drum
// 3 starts at word 32, point 17 lies in word 1, and wide element 3 starts at word 4.
std::optional<std::uint32_t> CpModule505::IndexOf(std::uint8_t code, std::uint32_t number) const {
  if (number == 0) return std::nullopt;
  {
    // The lock ends with this block, before the callers go on to accessors that take it again.
    std::lock_guard lock(m_mutex);
    if (number > m_highest) return std::nullopt;
  }
  if (code == kDrumCode) return (number - 1) * kDrumSteps;
  if (IsDiscreteCode(code)) return (number - 1) / kPointsPerWord;
  return (number - 1) * (IsWideCode(code) ? 2 : 1);
}

// In TI565 mode each discrete point travels as a whole word of 0 or 1; otherwise a word carries 16
// packed points.
bool CpModule505::OnePointAWord(std::uint8_t code) const { return m_ti565 && IsDiscreteCode(code); }

// Returns the words as hex text with error 0, or no text with an error. For packed points the run
// starts at the word holding the first point, so numbers 17 and 20 give the same data.
CpModule505::Outcome CpModule505::Read(std::uint8_t code, std::uint32_t number, std::uint16_t words) {
  const auto index = IndexOf(code, number);
  if (!index) return {{}, kInvalidAddress};
  std::string data;
  for (std::uint32_t i = 0; i < words; ++i) {
    const std::uint16_t word = OnePointAWord(code) ? (Point(code, number + i) ? 1 : 0) : WordAt(code, *index + i);
    AppendHex(data, word, 4);
  }
  return {data, 0};
}

std::uint16_t CpModule505::Write(std::uint8_t code, std::uint32_t number, std::span<const std::uint16_t> words) {
  const auto index = IndexOf(code, number);
  if (!index) return kInvalidAddress;
  for (std::uint32_t i = 0; i < words.size(); ++i) {
    if (OnePointAWord(code)) {
      // Any nonzero word turns the point on.
      SetPoint(code, number + i, words[i] != 0);
    } else {
      SetWordAt(code, *index + i, words[i]);
    }
  }
  return 0;
}

CpModule505::Outcome CpModule505::Plain(std::uint8_t type, std::string_view body) {
  if (body.size() < 10) return {{}, kInvalidCommand};
  const auto high = ParseUpperHex(body.substr(0, 4));
  const auto low = ParseUpperHex(body.substr(4, 4));
  if (!high || !low) return {{}, kInvalidCommand};
  // The first eight digits are a two-digit code and a six-digit number: "01000064" is code 1,
  // number 100.
  const auto code = static_cast<std::uint8_t>(*high >> 8);
  const std::uint32_t number = (*high & 0xFF) << 16 | *low;
  const std::string echo(body.substr(0, 8));
  if (type == static_cast<std::uint8_t>(CampMessage::ReadRequest)) {
    // A read request has "01" and a four-digit count after the address, the form a write reply
    // takes. A read reply has a two-digit count and the data, the form of a write request.
    const auto count =
        body.size() == 14 && body.substr(8, 2) == "01" ? ParseUpperHex(body.substr(10, 4)) : std::nullopt;
    if (!count || *count == 0 || *count > ti505::kMaxCampWords) return {{}, kWordCountMismatch};
    auto [data, error] = Read(code, number, static_cast<std::uint16_t>(*count));
    if (error != 0) return {{}, error};
    std::string reply = echo;
    // Only the count's low byte fits the two digits.
    AppendHex(reply, *count & 0xFF, 2);
    return {reply + data, 0};
  }
  const auto count = ParseUpperHex(body.substr(8, 2));
  const auto words = ti505::ParseHexWords(body.substr(10));
  // A count of 00 stands for kMaxCampWords. The words present have to match the count exactly, and
  // this is checked before anything is written.
  const std::uint32_t expected = count && *count == 0 ? ti505::kMaxCampWords : count.value_or(0);
  if (!count || !words || words->size() != expected) return {{}, kWordCountMismatch};
  if (const std::uint16_t error = Write(code, number, *words); error != 0) return {{}, error};
  std::string reply = echo + "01";
  AppendHex(reply, expected & 0xFFFF, 4);
  return {reply, 0};
}

// Answers one sub-request, which starts with its own length digits. Packed has made sure it holds
// at least 16 characters, so the fixed offsets and the subtraction for rest stay in range. A
// refusal has status 0 and a two-digit code as payload, and leaves the other sub-requests
// unaffected.
std::string CpModule505::SubReply(std::string_view sub) {
  const auto task = ParseUpperHex(sub.substr(2, 2));
  const auto first = ParseUpperHex(sub.substr(4, 4));
  const auto second = ParseUpperHex(sub.substr(8, 4));
  if (!task || !first || !second || sub.substr(sub.size() - kSubEnd.size()) != kSubEnd) return SubReplyOf(0, "01");
  const std::string_view rest = sub.substr(12, sub.size() - 12 - kSubEnd.size());
  if (*task == ti505::kTaskBitForceList || *task == ti505::kTaskWordForceList) {
    // For these tasks the second word serves just to pick the list: in a bit request 0x4000 / 4096
    // is 4, so code 193; in a word request 24576 / 2048 is 12, so code 195.
    const std::uint32_t segment = *second / (*task == ti505::kTaskBitForceList ? 4096 : 2048);
    const std::uint8_t code = *task == ti505::kTaskWordForceList ? (segment == 12 ? 195 : 196)
                              : segment == 0                     ? 192
                              : segment == 4                     ? 193
                                                                 : 194;
    std::vector<std::uint16_t> points;
    {
      std::lock_guard lock(m_mutex);
      // The list is copied under the lock and formatted after it is released. A code without a
      // list gets an empty one here, answered as nothing forced.
      points = m_forced[code];
    }
    if (points.empty()) return SubReplyOf(ti505::kTaskNoneForced, "");
    std::string payload;
    for (std::size_t i = 0; i < points.size() && i < kMaxPointsInSubReply; ++i) AppendHex(payload, points[i], 4);
    return SubReplyOf(static_cast<std::uint8_t>(*task), payload);
  }
  const auto place = Locate(static_cast<std::uint16_t>(*first), static_cast<std::uint16_t>(*second), m_ti565);
  if (!place) return SubReplyOf(0, "83");
  if (*task == ti505::kTaskRead) {
    const auto count = ParseUpperHex(rest);
    if (!count || rest.size() != 2) return SubReplyOf(0, "82");
    const auto [data, error] = Read(place->first, place->second, static_cast<std::uint16_t>(*count));
    return error != 0 ? SubReplyOf(0, "83") : SubReplyOf(ti505::kTaskRead, data);
  }
  if (*task == ti505::kTaskWrite) {
    const auto words = ti505::ParseHexWords(rest);
    if (!words || words->empty() || words->size() > 2) return SubReplyOf(0, "82");
    return Write(place->first, place->second, *words) != 0 ? SubReplyOf(0, "83") : SubReplyOf(ti505::kTaskWrite, "");
  }
  return SubReplyOf(0, "85");
}

// Answers the sub-requests in order and joins the replies behind the same prefix. A length that
// does not fit refuses the whole request, but writes done by earlier sub-requests remain.
CpModule505::Outcome CpModule505::Packed(std::string_view body) {
  if (body.substr(0, kPackedPrefix.size()) != kPackedPrefix) return {{}, kInvalidCommand};
  std::string_view rest = body.substr(kPackedPrefix.size());
  std::string reply(kPackedPrefix);
  while (!rest.empty()) {
    const auto length = rest.size() >= 2 ? ParseUpperHex(rest.substr(0, 2)) : std::nullopt;
    // The smallest sub-request is 12 characters of length, task and two address words plus the end
    // mark; the other 2 are counted in the length but not present.
    if (!length || *length < 2 + 12 + kSubEnd.size() || *length - 2 > rest.size()) return {{}, kInvalidCommand};
    reply += SubReply(rest.substr(0, *length - 2));
    rest.remove_prefix(*length - 2);
  }
  return {reply, 0};
}

// The length runs through the first end character; 0 means none has arrived yet.
std::size_t CpModule505::RequestLength(std::span<const std::uint8_t> input) const {
  const auto end = std::find(input.begin(), input.end(), static_cast<std::uint8_t>(ti505::kCampFrameEnd));
  return end == input.end() ? 0 : static_cast<std::size_t>(end - input.begin()) + 1;
}

void CpModule505::CountRequestsIn(std::uint8_t code, std::uint32_t number) {
  std::lock_guard lock(m_mutex);
  m_counter = {code, number};
}

Frames CpModule505::Answer(std::span<const std::uint8_t> request) {
  const std::string_view text = Text(request);
  const auto envelope = ti505::OpenCampFrame(text);
  if (!envelope) {
    // A frame of the right shape whose checksum is wrong is refused; anything else is not heard.
    if (text.size() < 10 || text.front() != ti505::kCampFrameStart || text.back() != ti505::kCampFrameEnd) return {};
    // The envelope did not open, so the type is read straight from its two decimal digits, plus
    // one for the reply; the digit at position 4 is the sequence.
    const std::uint8_t type = static_cast<std::uint8_t>((text[1] - '0') * 10 + (text[2] - '0') + 1);
    return {BytesOf(ti505::CampFrame(static_cast<CampMessage>(type), '1', static_cast<std::uint32_t>(text[4] - '0'),
                                     ErrorBody(kBccMismatch)))};
  }
  std::optional<std::pair<std::uint8_t, std::uint32_t>> counter;
  {
    std::lock_guard lock(m_mutex);
    m_messages.push_back(envelope->type);
    counter = m_counter;
  }
  // The word is raised before the request is served, so a read of it includes that request. This
  // runs outside the block above because SetWord and Word take the lock themselves. Refused
  // checksums are not counted.
  if (counter)
    SetWord(counter->first, counter->second, static_cast<std::uint16_t>(Word(counter->first, counter->second) + 1));
  const auto sequence = static_cast<std::uint32_t>(envelope->sequence - '0');
  const auto replyType = static_cast<CampMessage>(envelope->type + 1);
  Outcome outcome;
  switch (static_cast<CampMessage>(envelope->type)) {
    case CampMessage::ReadRequest:
    case CampMessage::WriteRequest:
      outcome = Plain(envelope->type, envelope->body);
      break;
    case CampMessage::PackedRequest:
      outcome = Packed(envelope->body);
      break;
    default:
      outcome = {{}, kInvalidCommand};
  }
  if (outcome.second != 0) return {BytesOf(ti505::CampFrame(replyType, '1', sequence, ErrorBody(outcome.second)))};
  return {BytesOf(ti505::CampFrame(replyType, '0', sequence, outcome.first))};
}

void CpModule505::FixCheck(Bytes& frame) const {
  if (frame.size() < 10) return;
  // The checksum covers what lies between the start character and the last five characters, which
  // are its four digits and the end character.
  const std::string text(frame.begin() + 1, frame.end() - 5);
  std::string checksum;
  AppendHex(checksum, ti505::CampChecksum(text), 4);
  std::copy(checksum.begin(), checksum.end(), frame.end() - 5);
}

bool CpModule505::BreakCheck(Bytes& frame) const {
  if (frame.size() < 10) return false;
  std::uint8_t& digit = frame[frame.size() - 2];
  digit = digit == '0' ? '1' : '0';
  return true;
}

bool CpModule505::ShiftSequence(Bytes& frame, int delta) const {
  if (frame.size() < 10) return false;
  // The double remainder keeps the digit in 0 to 9 for negative shifts as well: '0' shifted by -1
  // becomes '9'. The checksum is then renewed, so the sequence is all that is wrong.
  frame[4] = static_cast<std::uint8_t>('0' + ((frame[4] - '0' + delta) % 10 + 10) % 10);
  FixCheck(frame);
  return true;
}

// Gives the reply for one of the module's own faults, or nothing if the frame does not open or the
// fault does not apply to its type. The long sub-reply fault goes through Answer, so the request
// is recorded, counted and carried out; the other two bypass the memory.
std::optional<Frames> CpModule505::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  const auto envelope = ti505::OpenCampFrame(Text(request));
  if (!envelope) return std::nullopt;
  const auto sequence = static_cast<std::uint32_t>(envelope->sequence - '0');
  const auto replyType = static_cast<CampMessage>(envelope->type + 1);
  if (kind == kErrorReplyFault) {
    return Frames{BytesOf(ti505::CampFrame(replyType, '1', sequence, ErrorBody(static_cast<std::uint16_t>(argument))))};
  }
  if (envelope->type != static_cast<std::uint8_t>(CampMessage::PackedRequest)) return std::nullopt;
  if (kind == kLongSubReplyFault) {
    Frames frames = Answer(request);
    // "[03", status, sequence and the reply's prefix, then the first sub-reply's length.
    const std::size_t lengthAt = 5 + kPackedPrefix.size();
    if (frames.size() != 1 || frames[0].size() < lengthAt + 2) return frames;
    // FE claims 254 characters for the first sub-reply. With the checksum renewed, the frame
    // itself still passes.
    frames[0][lengthAt] = 'F';
    frames[0][lengthAt + 1] = 'E';
    FixCheck(frames[0]);
    return frames;
  }
  if (kind != kTaskErrorFault) return std::nullopt;
  // The min keeps substr from throwing when the body is shorter than the prefix.
  std::string_view rest = envelope->body.substr(std::min(kPackedPrefix.size(), envelope->body.size()));
  std::string reply(kPackedPrefix);
  std::string code;
  AppendHex(code, static_cast<std::uint32_t>(argument), 2);
  while (rest.size() >= 2) {
    const auto length = ParseUpperHex(rest.substr(0, 2));
    // A length of at least 4 removes two or more characters in each pass, so the loop is sure to
    // end.
    if (!length || *length < 4 || *length - 2 > rest.size()) break;
    reply += SubReplyOf(0, code);
    rest.remove_prefix(*length - 2);
  }
  return Frames{BytesOf(ti505::CampFrame(replyType, '0', sequence, reply))};
}

}  // namespace nx::sim
