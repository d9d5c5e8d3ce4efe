/*
 * Simulates the controller's end of the 505 serial protocol for driver tests. Answer runs a
 * request through Parse, which checks framing and checksum, then through Carry, which hands it to
 * Read or Write, and wraps the result with Frame. Read and Write walk the body with a BodyReader,
 * so one request can carry several elements, and Locate turns wire addresses into the area and
 * 1-based number that key m_words. The test's setters and getters share that memory under m_mutex.
 * Answer holds the lock while Carry, Read and Write run, so these must not call the methods that
 * lock.
 */
#include "drivers/ti505/tests/sim/ti505/controller_505.h"

#include <string>

#include "drivers/protocols/ti505/hex_text.h"
#include "drivers/protocols/ti505/nitp_frames.h"
#include "drivers/protocols/ti505/transparent_byte_frames.h"

namespace nx::sim {
namespace {

using ti505::Area;
using ti505::Framing;

constexpr std::uint8_t kError = 0x00;
constexpr std::uint8_t kIllegalAddress = 2;
// A first address word above this value is a page id and the difference is the page, so 0x7801
// means page 1. Up to and including this value the word is itself an address in page 0.
constexpr std::uint16_t kWordPageIds = 0x7800;
constexpr std::uint16_t kPointPageIds = 0x7000;
constexpr std::uint16_t kDrumExtended = 0x8000;

// A little reader over a request's body.
class BodyReader {
 public:
  explicit BodyReader(std::span<const std::uint8_t> body) : m_body(body) {}
  bool More() const { return m_at < m_body.size(); }
  std::optional<std::uint8_t> Byte() {
    if (m_at >= m_body.size()) return std::nullopt;
    return m_body[m_at++];
  }
  // High byte first: 0x12 0x34 reads as 0x1234. A single leftover byte gives nothing and is not
  // consumed, so More stays true and a loop over the body has to stop on the empty result.
  std::optional<std::uint16_t> Word() {
    if (m_at + 2 > m_body.size()) return std::nullopt;
    const auto word = static_cast<std::uint16_t>(m_body[m_at] << 8 | m_body[m_at + 1]);
    m_at += 2;
    return word;
  }
  // A word-page or point address: the extended page's id and the address, or the address.
  std::optional<std::pair<std::uint32_t, std::uint16_t>> Paged(std::uint16_t ids) {
    const auto first = Word();
    if (!first) return std::nullopt;
    // With ids 0x7800, the word 0x0063 is address 0x63 in page 0, while 0x7802 0x0063 is the same
    // address in page 2.
    if (*first <= ids) return std::pair<std::uint32_t, std::uint16_t>{0, *first};
    const auto address = Word();
    if (!address) return std::nullopt;
    return std::pair<std::uint32_t, std::uint16_t>{*first - ids, *address};
  }
  // A drum: one byte in page 0, an address with its high bit set beyond it.
  std::optional<std::uint32_t> Drum() {
    const auto first = Byte();
    if (!first) return std::nullopt;
    // The byte 0x05 is drum 5; the bytes 0x81 0x2C make 0x812C, which less 0x8000 is drum 300.
    if (*first < 0x80) return *first;
    const auto low = Byte();
    if (!low) return std::nullopt;
    return static_cast<std::uint32_t>((*first << 8 | *low) - kDrumExtended);
  }

 private:
  std::span<const std::uint8_t> m_body;
  std::size_t m_at = 0;
};

struct Candidate {
  Area area;
  std::uint16_t base;
};

// The word-page or point areas a request code reaches, with the absolute address of each page's
// first element.
std::vector<Candidate> CandidatesOf(std::uint8_t code) {
  switch (code) {
    case 1:
    case 2:
      return {{Area::V, 0}, {Area::K, 2048}, {Area::STW, 8193}};
    case 3:
    case 4:
      return {{Area::WX, 24577}, {Area::WY, 28673}};
    default:
      return {{Area::X, 16385}, {Area::Y, 24577}, {Area::C, 1}};
  }
}

// Turns a page and an absolute address into an area and a 1-based number, or nothing when no area
// of the request code covers the address. Each page adds a full page size: for code 3, absolute
// 24578 is WX2 in page 0 and WX of page size + 2 in page 1.
std::optional<std::pair<Area, std::uint32_t>> Locate(std::uint8_t code, std::uint32_t page, std::uint16_t absolute) {
  for (const Candidate& c : CandidatesOf(code)) {
    const std::uint32_t size = ti505::PageSize(c.area);
    if (absolute >= c.base && absolute < c.base + size) return std::pair{c.area, page * size + (absolute - c.base) + 1};
  }
  return std::nullopt;
}

void PutWord(Bytes& out, std::uint16_t word) {
  out.push_back(static_cast<std::uint8_t>(word >> 8));
  out.push_back(static_cast<std::uint8_t>(word & 0xFF));
}

// The point requests are codes 18 and 20; the paged requests below them address words.
std::uint16_t IdsOf(std::uint8_t code) { return code >= 18 ? kPointPageIds : kWordPageIds; }

}  // namespace

Controller505::Controller505(Framing framing) : m_framing(framing) {}

void Controller505::SetWord(Area area, std::uint32_t number, std::uint16_t value) {
  const std::lock_guard lock(m_mutex);
  m_words[{area, number}] = value;
}

// A word never set reads 0. Requests see the same, since the map's operator[] creates a missing
// entry as 0.
std::uint16_t Controller505::Word(Area area, std::uint32_t number) const {
  const std::lock_guard lock(m_mutex);
  const auto found = m_words.find({area, number});
  return found != m_words.end() ? found->second : 0;
}

// Steps count from 1 here and from 0 on the wire; Read and Write add the difference.
void Controller505::SetStep(std::uint32_t drum, int step, std::uint16_t value) {
  const std::lock_guard lock(m_mutex);
  m_steps[{drum, step}] = value;
}

std::uint16_t Controller505::Step(std::uint32_t drum, int step) const {
  const std::lock_guard lock(m_mutex);
  const auto found = m_steps.find({drum, step});
  return found != m_steps.end() ? found->second : 0;
}

// Counting starts once a word is named. Naming another one later moves the count there without
// restarting it.
void Controller505::CountRequestsAt(Area area, std::uint32_t number) {
  const std::lock_guard lock(m_mutex);
  m_counter = std::pair{area, number};
}

void Controller505::SetHighestNumber(std::uint32_t highest) {
  const std::lock_guard lock(m_mutex);
  m_highest = highest;
}

std::vector<std::uint8_t> Controller505::PointStates() const {
  const std::lock_guard lock(m_mutex);
  return m_states;
}

std::vector<std::uint8_t> Controller505::Codes() const {
  const std::lock_guard lock(m_mutex);
  return m_codes;
}

// Returns the length of the request at the front of the input, or 0 while more bytes are needed to
// tell or to complete it. In Transparent Byte, a byte that cannot start a frame gives length 1.
std::size_t Controller505::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.empty()) return 0;
  if (m_framing == Framing::TransparentByte) {
    if (input[0] != ti505::kTransparentByteStart) return 1;
    if (input.size() < 3) return 0;
    // The third byte is the length of the whole frame. A value below the smallest frame cannot be
    // right, so just the three bytes seen so far are reported.
    return input[2] < ti505::kMinTransparentByteFrame ? 3 : (input.size() >= input[2] ? input[2] : 0);
  }
  return ti505::HexFrameLength(input);
}

std::optional<Controller505::Request> Controller505::Parse(std::span<const std::uint8_t> frame) const {
  Bytes bytes;
  if (m_framing == Framing::TransparentByte) {
    // The length byte has to equal the frame's real size, and the size test comes first so that
    // the indexing and the subtraction of the two checksum bytes stay in range.
    if (frame.size() < ti505::kMinTransparentByteFrame || frame[0] != ti505::kTransparentByteStart ||
        frame[2] != frame.size())
      return std::nullopt;
    const auto check = ti505::ComputeTransparentByteChecksum(frame.first(frame.size() - 2));
    if (check[0] != frame[frame.size() - 2] || check[1] != frame.back()) return std::nullopt;
    return Request{frame[3], Bytes(frame.begin() + 4, frame.end() - 2)};
  }
  // ':' hex ';' with the length, code, body and checksum in the hex.
  if (frame.size() < 10 || frame.front() != ':' || frame.back() != ';' || frame.size() % 2 != 0) return std::nullopt;
  for (std::size_t i = 1; i + 2 < frame.size(); i += 2) {
    const std::string pair(frame.begin() + static_cast<std::ptrdiff_t>(i),
                           frame.begin() + static_cast<std::ptrdiff_t>(i + 2));
    // Lowercase digits are refused too. The test must precede stoul, which throws when it finds no
    // digit and would accept a pair with just its first digit valid.
    if (pair.find_first_not_of("0123456789ABCDEF") != std::string::npos) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
  }
  // The length counts characters of the frame with both delimiters, not decoded bytes: the
  // smallest frame carries 0x0A.
  if (bytes[0] != frame.size()) return std::nullopt;
  const std::span<const std::uint8_t> all(bytes);
  const auto checksum = static_cast<std::uint16_t>(all[all.size() - 2] << 8 | all.back());
  if (ti505::NitpChecksum(all.first(all.size() - 2)) != checksum) return std::nullopt;
  return Request{bytes[1], Bytes(bytes.begin() + 2, bytes.end() - 2)};
}

// NITP replies get CR LF after the ';'. Parse expects requests without them, and FixCheck and
// BreakCheck count their offsets from the end with them.
Bytes Controller505::Frame(std::uint8_t code, std::span<const std::uint8_t> payload) const {
  if (m_framing == Framing::TransparentByte) return ti505::TransparentByteFrame(code, payload);
  Bytes frame = ti505::NitpFrame(code, payload);
  frame.push_back('\r');
  frame.push_back('\n');
  return frame;
}

// A request that fails Parse leaves no trace: no reply, no recorded code and no count. The others
// are recorded even when the reply is an error.
Frames Controller505::Answer(std::span<const std::uint8_t> request) {
  const auto parsed = Parse(request);
  if (!parsed) return {};
  const std::lock_guard lock(m_mutex);
  m_codes.push_back(parsed->code);
  // The count is stored before the request is carried out, so a request that reads this word finds
  // itself included. It also replaces whatever was written there, and wraps to 0 after 65535.
  if (m_counter) m_words[*m_counter] = ++m_answered;
  const auto carried = Carry(*parsed);
  // The variant's byte alternative is an error code, sent under code 0 instead of the request's
  // own code.
  if (const auto* error = std::get_if<std::uint8_t>(&carried)) {
    const Bytes payload{*error};
    return {Frame(kError, payload)};
  }
  return {Frame(parsed->code, std::get<Bytes>(carried))};
}

std::variant<Bytes, std::uint8_t> Controller505::Carry(const Request& request) {
  switch (request.code) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 10:
    case 12:
    case 18:
      return Read(request);
    default:
      return Write(request);
  }
}

// Appends each element's data in request order. The first element that is cut short or unknown
// ends the loop with an error, and the data gathered so far is dropped.
std::variant<Bytes, std::uint8_t> Controller505::Read(const Request& request) {
  BodyReader in(request.body);
  Bytes data;
  while (in.More()) {
    switch (request.code) {
      case 5: {
        const auto drum = in.Drum();
        const auto step = in.Byte();
        if (!drum || !step || !Known(*drum)) return kIllegalAddress;
        // The wire's step 0 is stored as step 1.
        const auto found = m_steps.find({*drum, *step + 1});
        PutWord(data, found != m_steps.end() ? found->second : 0);
        break;
      }
      case 7: {
        const auto drum = in.Drum();
        if (!drum || !Known(*drum)) return kIllegalAddress;
        // Preset and step are held from 1 and sent from 0. A drum never set holds 0, which becomes
        // 255 here.
        const auto preset = static_cast<std::uint8_t>(m_words[{Area::DSP, *drum}] - 1);
        const auto step = static_cast<std::uint8_t>(m_words[{Area::DSC, *drum}] - 1);
        if (m_framing == Framing::Nitp) {
          data.push_back(preset);
          data.push_back(step);
        } else {
          // Transparent Byte packs both into one byte, preset in the high half: a stored preset of
          // 4 and step of 6 are sent as 3 and 5, so 0x35.
          data.push_back(static_cast<std::uint8_t>(preset << 4 | (step & 0x0F)));
        }
        PutWord(data, m_words[{Area::DCC, *drum}]);
        break;
      }
      case 10: {
        const auto drum = in.Drum();
        if (!drum || !Known(*drum)) return kIllegalAddress;
        PutWord(data, m_words[{Area::DTB, *drum}]);
        break;
      }
      case 12: {
        const auto timer = in.Word();
        if (!timer || !Known(*timer)) return kIllegalAddress;
        PutWord(data, m_words[{Area::TCP, *timer}]);
        PutWord(data, m_words[{Area::TCC, *timer}]);
        break;
      }
      default: {
        const auto paged = in.Paged(IdsOf(request.code));
        const auto located = paged ? Locate(request.code, paged->first, paged->second) : std::nullopt;
        // The limit applies to the number after the page is added in, not to the address within
        // the page.
        if (!located || !Known(located->second)) return kIllegalAddress;
        const std::uint16_t value = m_words[*located];
        if (request.code == 18) {
          data.push_back(static_cast<std::uint8_t>(value & 1));
        } else {
          PutWord(data, value);
        }
        break;
      }
    }
  }
  return data;
}

// Stores each element as soon as it is read, so the elements before a failing one stay written
// although the reply is an error. Success is an empty payload under the request's code.
std::variant<Bytes, std::uint8_t> Controller505::Write(const Request& request) {
  BodyReader in(request.body);
  while (in.More()) {
    switch (request.code) {
      case 6: {
        const auto drum = in.Drum();
        const auto step = in.Byte();
        const auto value = in.Word();
        if (!drum || !step || !value || !Known(*drum)) return kIllegalAddress;
        m_steps[{*drum, *step + 1}] = *value;
        break;
      }
      case 8:
      case 9: {
        const auto drum = in.Drum();
        const auto value = in.Byte();
        if (!drum || !value || !Known(*drum)) return kIllegalAddress;
        // The wire's value counts from 0, so the byte 5 is stored as 6; Read takes the 1 off
        // again.
        m_words[{request.code == 8 ? Area::DSC : Area::DSP, *drum}] = static_cast<std::uint16_t>(*value + 1);
        break;
      }
      case 11: {
        const auto drum = in.Drum();
        const auto value = in.Word();
        if (!drum || !value || !Known(*drum)) return kIllegalAddress;
        m_words[{Area::DTB, *drum}] = *value;
        break;
      }
      case 13:
      case 14: {
        const auto timer = in.Word();
        const auto value = in.Word();
        if (!timer || !value || !Known(*timer)) return kIllegalAddress;
        m_words[{request.code == 13 ? Area::TCC : Area::TCP, *timer}] = *value;
        break;
      }
      case 2:
      case 4:
      case 20: {
        const auto paged = in.Paged(IdsOf(request.code));
        const auto located = paged ? Locate(request.code, paged->first, paged->second) : std::nullopt;
        if (!located || !Known(located->second)) return kIllegalAddress;
        if (request.code == 20) {
          const auto state = in.Byte();
          if (!state) return kIllegalAddress;
          // The byte is recorded as received while the point keeps just bit 0, so 0x03 is recorded
          // as 0x03 and stored as 1.
          m_states.push_back(*state);
          m_words[*located] = static_cast<std::uint16_t>(*state & 1);
        } else {
          const auto value = in.Word();
          if (!value) return kIllegalAddress;
          m_words[*located] = *value;
        }
        break;
      }
      default:
        return kIllegalAddress;
    }
  }
  return Bytes{};
}

// Recomputes the checksum after a frame was altered, so that the alteration is all the receiver
// can object to. A frame that is too short, or holds a non-hex digit in its summed part, is left
// as it is.
void Controller505::FixCheck(Bytes& frame) const {
  if (m_framing == Framing::TransparentByte) {
    if (frame.size() < ti505::kMinTransparentByteFrame) return;
    const auto check = ti505::ComputeTransparentByteChecksum(std::span(frame).first(frame.size() - 2));
    frame[frame.size() - 2] = check[0];
    frame.back() = check[1];
    return;
  }
  // ':' ... checksum ';' CR LF: the checksum's four digits before the ';'.
  if (frame.size() < 13) return;
  // The last seven characters are the checksum's four digits, ';', CR and LF; what lies between
  // ':' and them is summed.
  const std::string hex(frame.begin() + 1, frame.end() - 7);
  Bytes summed;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    const std::string pair = hex.substr(i, 2);
    if (pair.find_first_not_of("0123456789ABCDEF") != std::string::npos) return;
    summed.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
  }
  const std::uint16_t checksum = ti505::NitpChecksum(summed);
  constexpr char kDigits[] = "0123456789ABCDEF";
  // Highest digit first, by shifts of 12, 8, 4 and 0: 0x1A2B is written as "1A2B".
  for (int i = 0; i < 4; ++i)
    frame[frame.size() - 7 + static_cast<std::size_t>(i)] = kDigits[checksum >> (12 - 4 * i) & 0xF];
}

bool Controller505::BreakCheck(Bytes& frame) const {
  if (m_framing == Framing::TransparentByte) return Codec::BreakCheck(frame);
  if (frame.size() < 13) return false;
  // The checksum's last digit, another hex digit.
  std::uint8_t& digit = frame[frame.size() - 4];
  // Any digit but '0' becomes '0', and '0' becomes '1', so the digit is certain to change.
  digit = digit == '0' ? '1' : '0';
  return true;
}

// An empty result means this fault kind is not one of the controller's own. The request is not
// looked at, so its code is neither recorded nor counted.
std::optional<Frames> Controller505::AnswerInstead(int kind, int argument, std::span<const std::uint8_t>) {
  if (kind != kErrorReplyFault) return std::nullopt;
  const Bytes payload{static_cast<std::uint8_t>(argument)};
  return Frames{Frame(kError, payload)};
}

}  // namespace nx::sim
