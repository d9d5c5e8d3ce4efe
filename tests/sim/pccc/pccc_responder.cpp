/*
 * Serves PCCC requests against in-memory files of 16-bit words and builds the reply message,
 * without any line framing. Answer passes a request to Serve, which dispatches on the function
 * byte after the six-byte header, reads the remaining fields through Fields, finds the words
 * through Range or TypedRange and then reads or changes them. m_mutex covers both file maps and
 * the request counter, because tests set and read words while requests are being served.
 * AnswerInstead makes the faulty replies, some of them from a normal one.
 */
#include "tests/sim/pccc/pccc_responder.h"

#include <algorithm>
#include <optional>

namespace nx::sim {
namespace {

// DST, SRC, CMD, STS and two TNS bytes; the function byte is therefore at index 6 and its
// parameters start at 7.
constexpr std::size_t kHeader = 6;
// Set in the CMD of a reply, so 0x0F is answered as 0x4F.
constexpr std::uint8_t kReplyFlag = 0x40;
constexpr std::uint8_t kExtended = 0xF0;

// Reads the fields of a request one by one; any read past the end sets `failed`.
class Fields {
 public:
  explicit Fields(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
  // Past the end it returns 0 and m_failed stays set, so a caller can read all its fields and test
  // Failed() once before using the words.
  std::uint8_t Byte() {
    if (m_at >= m_bytes.size()) {
      m_failed = true;
      return 0;
    }
    return m_bytes[m_at++];
  }
  std::uint16_t Word() {
    // The low byte is read in its own statement because the order of two Byte() calls within one
    // expression is not fixed.
    const std::uint8_t low = Byte();
    return static_cast<std::uint16_t>(low | (Byte() << 8));
  }
  // 0xFF announces a 16-bit value: 07 is 7, while FF 2C 01 is 300.
  unsigned Extended() {
    const std::uint8_t first = Byte();
    return first == 0xFF ? Word() : first;
  }
  std::span<const std::uint8_t> Rest() const { return m_bytes.subspan(std::min(m_at, m_bytes.size())); }
  bool Failed() const { return m_failed; }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_at = 0;
  bool m_failed = false;
};

// Words per element of the file types the typed commands name.
std::size_t ElementWords(std::uint8_t fileType) {
  // Turns an element number into a word offset: element 5 of a timer file starts at word 15. Types
  // not listed count one word an element.
  switch (fileType) {
    case 0x86:  // timer, counter, control
    case 0x87:
    case 0x88:
      return 3;
    case 0x8A:  // float, long
    case 0x91:
      return 2;
    case 0x8D:  // ST string: a length word and 82 characters
      return 42;
    case 0x92:  // SLC message
      return 24;
    case 0x93:  // SLC PID
      return 23;
    case 0xE0:  // high-speed counter
      return 18;
    case 0xE4:  // real-time clock
      return 8;
    default:
      return 1;
  }
}

// Files of these types live in m_functionFiles and are found by type and instance instead of by
// file number.
bool IsFunctionFileType(std::uint8_t fileType) {
  return fileType == 0xE0 || fileType == 0xE4 || fileType == 0x48 || fileType == 0x6A;
}

// Type in the high byte, instance in the low one: 0xE0 and 1 give 0xE001.
unsigned FunctionFileKey(std::uint8_t fileType, unsigned instance) { return (fileType << 8) | (instance & 0xFF); }

constexpr std::uint8_t kFunctionFileItem = 0x56;

// The reply header followed by `bytes` bytes of the words from `first` on, low byte first.
Bytes ReadReply(Bytes reply, const std::vector<std::uint16_t>& words, std::size_t first, std::size_t bytes) {
  // Even i takes a word's low byte, odd i its high byte: 3 bytes from word 10 are both halves of
  // word 10 and the low half of word 11. The caller has already checked that (bytes + 1) / 2 words
  // exist.
  for (std::size_t i = 0; i < bytes; ++i) {
    reply.push_back(static_cast<std::uint8_t>(words[first + i / 2] >> (8 * (i % 2))));
  }
  return reply;
}

}  // namespace

// Adding a number again replaces the file with zeros. An element size of 0 becomes 1, since 0
// would put all the elements at word 0.
void PcccResponder::AddFile(unsigned fileNumber, std::size_t words, std::size_t elementWords) {
  std::lock_guard lock(m_mutex);
  m_files[fileNumber] = {std::vector<std::uint16_t>(words, 0), elementWords == 0 ? 1 : elementWords};
}

// A missing file or word reads as 0, the same as a word that was never set.
std::uint16_t PcccResponder::Word(unsigned fileNumber, std::size_t word) const {
  std::lock_guard lock(m_mutex);
  const auto it = m_files.find(fileNumber);
  return it != m_files.end() && word < it->second.words.size() ? it->second.words[word] : std::uint16_t{0};
}

// Creates the file if needed and grows it to hold the word, with zeros in between.
void PcccResponder::SetWord(unsigned fileNumber, std::size_t word, std::uint16_t value) {
  std::lock_guard lock(m_mutex);
  auto& file = m_files[fileNumber].words;
  if (file.size() <= word) file.resize(word + 1, 0);
  file[word] = value;
}

void PcccResponder::AddFunctionFile(std::uint8_t fileType, std::uint8_t instance, std::size_t words) {
  std::lock_guard lock(m_mutex);
  m_functionFiles[FunctionFileKey(fileType, instance)].assign(words, 0);
}

std::uint16_t PcccResponder::FunctionWord(std::uint8_t fileType, std::uint8_t instance, std::size_t word) const {
  std::lock_guard lock(m_mutex);
  const auto it = m_functionFiles.find(FunctionFileKey(fileType, instance));
  return it != m_functionFiles.end() && word < it->second.size() ? it->second[word] : std::uint16_t{0};
}

// Unlike SetWord this neither creates nor grows; a value for a missing instance or word is
// dropped.
void PcccResponder::SetFunctionWord(std::uint8_t fileType, std::uint8_t instance, std::size_t word,
                                    std::uint16_t value) {
  std::lock_guard lock(m_mutex);
  const auto it = m_functionFiles.find(FunctionFileKey(fileType, instance));
  if (it != m_functionFiles.end() && word < it->second.size()) it->second[word] = value;
}

// DST and SRC change places and the TNS is echoed: 05 00 0F 00 34 12 with status 0 becomes 00 05
// 4F 00 34 12. The request must hold six bytes. The extended byte is added for status 0xF0 alone.
Bytes PcccResponder::Reply(std::span<const std::uint8_t> request, std::uint8_t status, std::uint8_t extended) const {
  Bytes reply{request[1], request[0], static_cast<std::uint8_t>(request[2] | kReplyFlag),
              status,     request[4], request[5]};
  if (status == kExtended) reply.push_back(extended);
  return reply;
}

// Returns the whole file, to be indexed from `first`, or null if any of the words lies outside it.
// Call with m_mutex held and use the pointer under that same lock, as SetWord may move the words.
std::vector<std::uint16_t>* PcccResponder::Range(unsigned fileNumber, std::size_t first, std::size_t words) {
  const auto it = m_files.find(fileNumber);
  if (it == m_files.end() || first + words > it->second.words.size()) return nullptr;
  return &it->second.words;
}

std::vector<std::uint16_t>* PcccResponder::TypedRange(unsigned file, std::uint8_t fileType, std::size_t first,
                                                      std::size_t words) {
  // For a function file, `file` is the instance; otherwise it is a data file's number.
  if (!IsFunctionFileType(fileType)) return Range(file, first, words);
  const auto it = m_functionFiles.find(FunctionFileKey(fileType, file));
  if (it == m_functionFiles.end() || first + words > it->second.size()) return nullptr;
  return &it->second;
}

// An unknown file gives 1; the Range call that follows then reports the missing file.
std::size_t PcccResponder::ElementWordsOf(unsigned fileNumber) const {
  const auto it = m_files.find(fileNumber);
  return it == m_files.end() ? 1 : it->second.elementWords;
}

void PcccResponder::CountRequestsIn(unsigned fileNumber, std::size_t word) {
  std::lock_guard lock(m_mutex);
  m_counter = std::make_pair(fileNumber, word);
}

// A request without a full header cannot be replied to, as its stations and TNS are needed, so it
// gets silence.
Frames PcccResponder::Answer(std::span<const std::uint8_t> request) {
  if (request.size() < kHeader) return {};
  return {Serve(request)};
}

Bytes PcccResponder::Serve(std::span<const std::uint8_t> request) {
  // Refused before the lock and the counter, so these requests are not counted.
  if (request[2] != 0x0F || request.size() <= kHeader) return Reply(request, kIllegalCommand);
  std::lock_guard lock(m_mutex);
  if (m_counter) {
    auto file = m_files.find(m_counter->first);
    if (file != m_files.end() && m_counter->second < file->second.words.size()) {
      // Counted before the function is run, so a read of this word already includes its own
      // request. m_served advances only while the file and word exist.
      file->second.words[m_counter->second] = ++m_served;
    }
  }
  // Built once for the cases below, which give the same answer to a cut-off request and to a range
  // outside the file.
  const Bytes noAddress = Reply(request, kExtended, kNoSuchAddress);
  Fields in(request.subspan(kHeader + 1));
  switch (request[kHeader]) {
    case 0xA2: {
      const std::size_t bytes = in.Byte();
      const unsigned file = in.Extended();
      const std::uint8_t type = in.Byte();
      const std::size_t element = in.Extended();
      // Element 3 of a timer file with sub-element 2 is word 3 * 3 + 2 = 11.
      const std::size_t first = element * ElementWords(type) + in.Byte();
      // An odd byte count still needs its last word whole: 3 bytes take 2 words.
      auto* words = TypedRange(file, type, first, (bytes + 1) / 2);
      if (in.Failed() || words == nullptr) return noAddress;
      return ReadReply(Reply(request, 0), *words, first, bytes);
    }
    case 0xAB:
      return TypedWrite(request, true);
    case 0xAA:
      return TypedWrite(request, false);
    case 0xA3:
      return FunctionFileRead(request);
    case 0x01: {
      // The first five parameter bytes are passed over and do not affect the answer.
      in.Word();
      in.Word();
      in.Byte();
      const unsigned file = in.Extended();
      // No type byte comes with this function, so the element size is the one given to AddFile.
      const std::size_t first = in.Extended() * ElementWordsOf(file);
      const std::size_t bytes = in.Byte();
      auto* words = Range(file, first, (bytes + 1) / 2);
      if (in.Failed() || words == nullptr) return noAddress;
      return ReadReply(Reply(request, 0), *words, first, bytes);
    }
    case 0x00: {
      in.Word();
      // Counts words, unlike the byte count of the read functions; the byte after it is passed
      // over.
      const std::size_t total = in.Byte();
      in.Byte();
      const std::uint8_t level = in.Byte();
      const unsigned file = in.Extended();
      std::size_t first = in.Extended() * ElementWordsOf(file);
      // Level 0x0E means that a sub-element follows the element. Reading it for another level
      // would take a byte of the data.
      if (level == 0x0E) first += in.Byte();
      const auto data = in.Rest();
      auto* words = Range(file, first, total);
      // Tested before the first word is stored, so a refused write leaves the file unchanged.
      if (in.Failed() || words == nullptr || data.size() < total * 2) return noAddress;
      for (std::size_t i = 0; i < total; ++i) {
        (*words)[first + i] = static_cast<std::uint16_t>(data[2 * i] | (data[2 * i + 1] << 8));
      }
      return Reply(request, 0);
    }
    case 0x26: {
      const std::uint8_t level = in.Byte();
      const unsigned file = in.Extended();
      std::size_t first = in.Extended() * ElementWordsOf(file);
      if (level == 0x0E) first += in.Byte();
      const std::uint16_t andMask = in.Word();
      const std::uint16_t orMask = in.Word();
      auto* words = Range(file, first, 1);
      if (in.Failed() || words == nullptr) return noAddress;
      auto& word = (*words)[first];
      // Bits clear in the AND mask are cleared, then those in the OR mask are set: 0x12F0 with
      // 0xFF0F and 0x0005 becomes 0x1205.
      word = static_cast<std::uint16_t>((word & andMask) | orMask);
      return Reply(request, 0);
    }
    default:
      return Reply(request, kIllegalCommand);
  }
}

// 0xAB (masked) and 0xAA: byte count, file (a function file's instance), type, element,
// sub-element, [mask,] data.
Bytes PcccResponder::TypedWrite(std::span<const std::uint8_t> request, bool masked) {
  // Runs under the lock that Serve holds.
  Fields in(request.subspan(kHeader + 1));
  // May take the three-byte form here, while 0xA2 reads its count as a single byte.
  const std::size_t bytes = in.Extended();
  const unsigned file = in.Extended();
  const std::uint8_t type = in.Byte();
  const std::size_t element = in.Extended();
  const std::size_t first = element * ElementWords(type) + in.Byte();
  // Without a mask field, all 16 bits are written.
  const std::uint16_t mask = masked ? in.Word() : std::uint16_t{0xFFFF};
  const auto data = in.Rest();
  auto* words = TypedRange(file, type, first, (bytes + 1) / 2);
  if (in.Failed() || words == nullptr || data.size() < bytes) return Reply(request, kExtended, kNoSuchAddress);
  for (std::size_t i = 0; i < bytes; i += 2) {
    const std::uint16_t value = static_cast<std::uint16_t>(data[i] | (i + 1 < bytes ? data[i + 1] << 8 : 0));
    auto& word = (*words)[first + i / 2];
    // Bits outside the mask keep their value: 0x1234 with mask 0x00FF and value 0xABCD becomes
    // 0x12CD.
    word = static_cast<std::uint16_t>((word & ~mask) | (value & mask));
  }
  return Reply(request, 0);
}

// 0xA3: items of 0x56, instance, type, element, sub-element; three bytes an item back, the word in
// the last two.
Bytes PcccResponder::FunctionFileRead(std::span<const std::uint8_t> request) {
  const auto items = request.subspan(kHeader + 1);
  // Items are five bytes long, so an empty list or a remainder is refused before anything is read.
  if (items.empty() || items.size() % 5 != 0) return Reply(request, kExtended, kNoSuchAddress);
  Bytes reply = Reply(request, 0);
  for (std::size_t i = 0; i < items.size(); i += 5) {
    const std::uint8_t type = items[i + 2];
    const std::size_t word = items[i + 3] * ElementWords(type) + items[i + 4];
    auto* words = TypedRange(items[i + 1], type, word, 1);
    // One bad item refuses the whole request, and the part of the reply built so far is discarded.
    if (items[i] != kFunctionFileItem || !IsFunctionFileType(type) || words == nullptr) {
      return Reply(request, kExtended, kNoSuchAddress);
    }
    // A word of 0x1234 is returned as 00 34 12.
    reply.insert(reply.end(), {0x00, static_cast<std::uint8_t>((*words)[word] & 0xFF),
                               static_cast<std::uint8_t>((*words)[word] >> 8)});
  }
  return reply;
}

// Works on the bare message, where the TNS is at 4 and 5, low byte first, and wraps at 16 bits.
bool PcccResponder::ShiftSequence(Bytes& frame, int delta) const {
  if (frame.size() < kHeader) return false;
  const auto tns = static_cast<std::uint16_t>((frame[4] | (frame[5] << 8)) + delta);
  frame[4] = static_cast<std::uint8_t>(tns & 0xFF);
  frame[5] = static_cast<std::uint8_t>(tns >> 8);
  return true;
}

bool PcccResponder::ToOtherStation(Bytes& frame) const {
  if (frame.size() < kHeader) return false;
  // In a reply, byte 1 is the SRC, so the answer seems to come from the next station.
  frame[1] = static_cast<std::uint8_t>(frame[1] + 1);
  return true;
}

std::optional<Frames> PcccResponder::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  if (request.size() < kHeader) return std::nullopt;
  const auto value = static_cast<std::uint8_t>(argument);
  // The two status faults do not reach Serve: no word is changed and the request is not counted.
  if (kind == kStatusFault) return Frames{Reply(request, value)};
  if (kind == kExtendedStatusFault) return Frames{Reply(request, kExtended, value)};
  if (kind == kShortDataFault || kind == kLongDataFault) {
    // The request is really served, so a write takes effect and the counter moves, and the reply's
    // length is altered afterwards.
    Bytes reply = Serve(request);
    if (kind == kLongDataFault) {
      reply.insert(reply.end(), value, 0x5A);
    } else {
      // The cut stops at the header: an 8-byte reply asked to lose 5 bytes loses 2.
      reply.resize(reply.size() - std::min<std::size_t>(value, reply.size() - kHeader));
    }
    return Frames{reply};
  }
  return std::nullopt;
}

}  // namespace nx::sim
