/*
 * Turns FINS request bytes into response bytes against an in-memory store of words and flags.
 * RequestLength cuts one request out of a stream; Answer takes it bare, or passes it to
 * AnswerFinsTcp when it starts with "FINS". Both reach Respond, which logs the command, bumps the
 * counter word and lets Serve pick the read or write. The public accessors and the two answering
 * methods take m_mutex; Respond, Serve and what they call expect it held and must not lock it
 * again, as it is not recursive. The fault methods change frames or wrap Answer and keep no state
 * of their own.
 */
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/fins_controller.h"

#include <algorithm>

namespace nx::sim {
namespace {

// The bytes before the two-byte command code; the parameters follow at kCommandBytes, which is
// also the shortest request.
constexpr std::size_t kHeader = 10;
constexpr std::size_t kCommandBytes = 12;
// Codes from here up name words; those below name bits or status flags, which IsStatusArea tells
// apart.
constexpr std::uint8_t kWordAreas = 0x80;
constexpr std::uint8_t kIndexRegisters = 0xDC;  // 32-bit elements
// Errors the controller answers with.
constexpr std::uint8_t kParameterError = 0x11;
constexpr std::uint8_t kNoSuchArea = 0x01;         // with kParameterError
constexpr std::uint8_t kAddressOutOfRange = 0x03;  // the first element is not in the area
constexpr std::uint8_t kRangeExceeded = 0x04;      // the count runs past the area's end
constexpr std::uint8_t kFormatError = 0x10;
constexpr std::uint8_t kRunModeMain = 0x22;
constexpr std::uint8_t kRunModeSub = 0x06;

// FINS/TCP: "FINS", the length of what follows it, the command, the error code.
constexpr std::size_t kTcpHeader = 16;
// The length field does not count itself or "FINS": an 18-byte read in its 16-byte header makes 34
// bytes and carries the length 26.
constexpr std::size_t kTcpCounted = 8;
constexpr std::size_t kTcpLongest = 4096;
constexpr std::uint32_t kNodeRequest = 0;
constexpr std::uint32_t kNodeResponse = 1;
constexpr std::uint32_t kFrameSend = 2;
constexpr std::uint32_t kFrameError = 3;
constexpr std::uint32_t kNotSupported = 0x03;
constexpr std::uint32_t kSameNode = 0x24;
// Offset in the FINS frame, not in the TCP message around it.
constexpr std::size_t kSourceNodeAt = 7;
// Ten header bytes, two of command and two of end code; the data starts here.
constexpr std::size_t kFinsResponseHead = 14;

// High byte first. The caller must have checked that both bytes are there.
std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
  // The high half is widened before the shift, so that a value from 0x8000 up does not run into
  // the sign bit of an int.
  return static_cast<std::uint32_t>(U16(bytes, at)) << 16 | U16(bytes, at + 2);
}

bool IsFinsTcp(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && bytes[0] == 'F' && bytes[1] == 'I' && bytes[2] == 'N' && bytes[3] == 'S';
}

// Where the FINS frame starts: after its FINS/TCP header, if it has one.
std::size_t FinsAt(std::span<const std::uint8_t> frame) { return IsFinsTcp(frame) ? kTcpHeader : 0; }

// An empty body gives the length 8 (command and error only), the eight bytes of a node response
// give 16.
Bytes TcpMessage(std::uint32_t command, std::uint32_t error, std::span<const std::uint8_t> body) {
  Bytes message{'F', 'I', 'N', 'S'};
  for (const std::uint32_t value :
       {static_cast<std::uint32_t>(kTcpHeader - kTcpCounted + body.size()), command, error}) {
    for (int shift = 24; shift >= 0; shift -= 8) message.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  message.insert(message.end(), body.begin(), body.end());
  return message;
}

// These codes lie below kWordAreas like the bit codes, so they can only be told by this list, and
// every test for a bit code has to ask it too.
bool IsStatusArea(std::uint8_t area) {
  return area == 0x01 || area == 0x03 || area == 0x04 || area == 0x06 || area == 0x09 || area == 0x1B;
}

// The word area of a code: bit codes of the word areas name their words.
std::uint8_t WordAreaOf(std::uint8_t area) {
  // 0x30 becomes 0xB0 and 0x02 becomes 0x82, while 0x09 stays itself: flags are kept in m_status
  // under their own code.
  if (area >= kWordAreas || IsStatusArea(area)) return area;
  return static_cast<std::uint8_t>(area | kWordAreas);
}

std::size_t ElementBytes(std::uint8_t area) {
  if (area == kIndexRegisters) return 4;
  return area < kWordAreas ? 1 : 2;
}

// A run of element addresses an area has.
struct Elements {
  // Both ends are inclusive.
  std::uint32_t first;
  std::uint32_t last;
};

// The elements of an area by its word code (a status area's by its own): as large as the
// largest model of the families that use the code has it. None: the code names no area.
std::span<const Elements> ElementsOf(std::uint8_t words) {
  // The tables are static because the spans returned point into them after the call.
  static constexpr Elements kCAndCvWords[] = {{0, 3327}};                 // CIO, TR, G, A, LR, HR, AR
  static constexpr Elements kCAndCvTimers[] = {{0, 1023}, {2048, 3071}};  // timers, then counters
  static constexpr Elements kCvSteps[] = {{0, 1023}};
  static constexpr Elements kCvActions[] = {{0, 2047}};
  static constexpr Elements kCAndCvEm[] = {{0, 32765}};
  static constexpr Elements kCvRegisters[] = {{0, 5}};  // IR0-2, DR0-2
  static constexpr Elements kDm[] = {{0, 32767}};
  static constexpr Elements kCsCio[] = {{0, 6143}};
  static constexpr Elements kCsWork[] = {{0, 511}};
  static constexpr Elements kCsHolding[] = {{0, 1535}};
  static constexpr Elements kCsAuxiliary[] = {{0, 959}};
  static constexpr Elements kCsTimers[] = {{0, 4095}, {0x8000, 0x8FFF}};  // timers, then counters
  static constexpr Elements kCsTasks[] = {{0, 31}};
  static constexpr Elements kCsIndexRegisters[] = {{0x100, 0x10F}};
  static constexpr Elements kCsDataRegisters[] = {{0x200, 0x20F}};
  switch (words) {
    case 0x80:
      return kCAndCvWords;
    case 0x81:
    case 0x01:
      return kCAndCvTimers;
    case 0x84:
    case 0x03:
    case 0x04:
      return kCvSteps;
    case 0x1B:
      return kCvActions;
    case 0x9C:
      return kCvRegisters;
    case 0x82:
    case 0x98:  // the current expansion memory bank
      return kDm;
    case 0xB0:
      return kCsCio;
    case 0xB1:
      return kCsWork;
    case 0xB2:
      return kCsHolding;
    case 0xB3:
      return kCsAuxiliary;
    case 0x89:
    case 0x09:
      return kCsTimers;
    case 0x06:
      return kCsTasks;
    case kIndexRegisters:
      return kCsIndexRegisters;
    case 0xBC:
      return kCsDataRegisters;
    default:
      break;
  }
  if (words >= 0x90 && words <= 0x97) return kCAndCvEm;  // banks 0-7
  if (words >= 0xA0 && words <= 0xAC) return kDm;        // the CS family's banks 0-12
  return {};
}

// A bit code of a word area: its elements are bits, a byte each.
bool IsBitArea(std::uint8_t area) { return area < kWordAreas && !IsStatusArea(area); }

// The end code's sub code for elements `first` to `last` of an area (0: they are all there).
std::uint8_t RangeFault(std::uint8_t words, std::uint32_t first, std::uint32_t last) {
  // The run that holds `first` decides, so a request cannot cross a gap between runs. For 0x81,
  // 1020 to 1023 passes, 1020 to 1024 is kRangeExceeded, and a start at 1024 is
  // kAddressOutOfRange.
  const std::span<const Elements> runs = ElementsOf(words);
  if (runs.empty()) return kNoSuchArea;
  for (const Elements& run : runs) {
    if (first < run.first || first > run.last) continue;
    return last <= run.last ? 0 : kRangeExceeded;
  }
  return kAddressOutOfRange;
}

}  // namespace

// The response goes back the way the request came: bytes 6 to 8 (source) move to 3 to 5
// (destination) and the other way round. Byte 9 and the command code are echoed, so that a client
// can match the two. The request must have at least kCommandBytes bytes.
Bytes FinsResponseTo(std::span<const std::uint8_t> request, std::uint8_t main, std::uint8_t sub,
                     std::span<const std::uint8_t> data) {
  Bytes response{0xC0,       0x00,       0x02,       request[6],  request[7],  request[8], request[3],
                 request[4], request[5], request[9], request[10], request[11], main,       sub};
  response.insert(response.end(), data.begin(), data.end());
  return response;
}

// No range check is made here. A bit code sets the whole word that its bits belong to.
void FinsController::SetWord(std::uint8_t area, std::uint32_t element, std::uint16_t value) {
  std::lock_guard lock(m_mutex);
  m_words[{WordAreaOf(area), element}] = value;
}

std::uint16_t FinsController::Word(std::uint8_t area, std::uint32_t element) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_words.find({WordAreaOf(area), element});
  return found == m_words.end() ? 0 : found->second;
}

// The code is the key as it stands, so a flag is found again only under the same status code.
void FinsController::SetStatus(std::uint8_t area, std::uint32_t element, bool on) {
  std::lock_guard lock(m_mutex);
  m_status[{area, element}] = on;
}

bool FinsController::Status(std::uint8_t area, std::uint32_t element) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_status.find({area, element});
  return found != m_status.end() && found->second;
}

void FinsController::CountRequestsIn(std::uint8_t area, std::uint32_t element) {
  std::lock_guard lock(m_mutex);
  m_counter = std::pair{WordAreaOf(area), element};
}

void FinsController::SetRunMode(bool run) {
  std::lock_guard lock(m_mutex);
  m_run = run;
}

bool FinsController::RunMode() const {
  std::lock_guard lock(m_mutex);
  return m_run;
}

std::vector<std::uint16_t> FinsController::Commands() const {
  std::lock_guard lock(m_mutex);
  return m_commands;
}

void FinsController::SetNode(std::uint8_t node) {
  std::lock_guard lock(m_mutex);
  m_node = node;
}

std::set<std::uint8_t> FinsController::ClientNodes() const {
  std::lock_guard lock(m_mutex);
  return m_clientNodes;
}

// Zero means that more bytes are needed. Fewer than four bytes of "FINS" do not pass IsFinsTcp
// yet, but are also too few for a bare command, so they wait as well.
std::size_t FinsController::RequestLength(std::span<const std::uint8_t> input) const {
  if (IsFinsTcp(input)) {
    if (input.size() < kTcpCounted) return 0;
    const std::size_t length = kTcpCounted + U32(input, 4);
    // A length past any request's: the bytes are taken as they are.
    if (length > kTcpLongest) return input.size();
    return input.size() >= length ? length : 0;
  }
  if (input.size() < kCommandBytes) return 0;
  std::size_t length = 0;
  switch (U16(input, kHeader)) {
    case 0x0101:
      length = 18;
      break;
    case 0x0104:
      length = 16;
      break;
    case 0x2301:
      length = 20;
      break;
    case 0x0401:
      length = 15;
      break;
    case 0x0102:
      // The element count is in bytes 16 and 17, so the length cannot be worked out before they
      // are in.
      if (input.size() < 18) return 0;
      // Three words make 18 + 2 * 3 = 24 bytes, three bits 18 + 3 = 21.
      length = 18 + ElementBytes(input[12]) * U16(input, 16);
      break;
    default:
      length = kCommandBytes;
      break;
  }
  return input.size() >= length ? length : 0;
}

FinsController::Outcome FinsController::Refused(std::uint8_t main, std::uint8_t sub) {
  Outcome outcome;
  outcome.main = main;
  outcome.sub = sub;
  return outcome;
}

std::optional<FinsController::Outcome> FinsController::Outside(std::uint8_t area, std::uint32_t element,
                                                               std::uint8_t bit, std::uint32_t count) {
  const bool bits = IsBitArea(area);
  // A bit number only has a meaning in a bit area; words and flags must come with 0. The count of
  // 0 is treated apart below because count - 1 would wrap; it still needs an element that exists.
  // Four bits from bit 14 on give (14 + 4 - 1) / 16 = 1, so the last word is the next one.
  if (bits ? bit > 15 : bit != 0) return Refused(kParameterError, kAddressOutOfRange);
  // A bit area's count is of bits from the bit given on, across its words.
  const std::uint32_t last = count == 0 ? element : bits ? element + (bit + count - 1) / 16 : element + count - 1;
  if (const std::uint8_t fault = RangeFault(WordAreaOf(area), element, last); fault != 0) {
    return Refused(kParameterError, fault);
  }
  return std::nullopt;
}

FinsController::Outcome FinsController::Read(std::uint8_t area, std::uint32_t element, std::uint8_t bit,
                                             std::uint32_t count) const {
  // Checked before any data is gathered, so a refusal carries none.
  if (const auto refused = Outside(area, element, bit, count)) return *refused;
  const std::uint8_t words = WordAreaOf(area);
  Outcome outcome;
  if (IsStatusArea(area)) {
    for (std::uint32_t i = 0; i < count; ++i) {
      const auto found = m_status.find({area, element + i});
      outcome.data.push_back(found != m_status.end() && found->second ? 1 : 0);
    }
    return outcome;
  }
  // A word never set reads as 0, and looking it up does not create it.
  const auto word = [&](std::uint32_t at) {
    const auto found = m_words.find({words, at});
    return found == m_words.end() ? std::uint16_t{0} : found->second;
  };
  if (IsBitArea(area)) {
    // `i` counts from bit 0 of the first word: four bits from bit 14 on take i = 14 and 15 there,
    // then 16 and 17 as bits 0 and 1 of the next word.
    for (std::uint32_t i = bit; i < bit + count; ++i) outcome.data.push_back((word(element + i / 16) >> (i % 16)) & 1);
    return outcome;
  }
  // A 32-bit register takes two entries of m_words, high half first: register 0x100 is at 0x200
  // and 0x201, and SetWord has to be given those numbers.
  const std::uint32_t perElement = area == kIndexRegisters ? 2 : 1;
  for (std::uint32_t i = 0; i < count * perElement; ++i) {
    const std::uint16_t value = word(element * perElement + i);
    outcome.data.push_back(static_cast<std::uint8_t>(value >> 8));
    outcome.data.push_back(static_cast<std::uint8_t>(value));
  }
  return outcome;
}

// Each item is four bytes: area code, two-byte element, bit number. Its answer is the area code
// and then one, two or four bytes, depending on the area.
FinsController::Outcome FinsController::ReadItems(std::span<const std::uint8_t> items) const {
  if (items.empty() || items.size() % 4 != 0) return Refused(kFormatError, 0x01);
  Outcome outcome;
  for (std::size_t at = 0; at < items.size(); at += 4) {
    const std::uint8_t area = items[at];
    Outcome item = Read(area, U16(items, at + 1), items[at + 3], 1);
    // One bad item refuses the whole request, and what was gathered so far is dropped.
    if (item.main != 0) return item;
    outcome.data.push_back(area);
    outcome.data.insert(outcome.data.end(), item.data.begin(), item.data.end());
  }
  return outcome;
}

FinsController::Outcome FinsController::Write(std::uint8_t area, std::uint32_t element, std::uint8_t bit,
                                              std::uint32_t count, std::span<const std::uint8_t> data) {
  // RUN mode is tested first, so a write that is also out of range gets the RUN mode end code.
  // Nothing is stored until all three checks have passed.
  if (m_run) return Refused(kRunModeMain, kRunModeSub);
  if (const auto refused = Outside(area, element, bit, count)) return *refused;
  if (data.size() != count * ElementBytes(area)) return Refused(kFormatError, 0x01);
  if (IsStatusArea(area)) {
    for (std::uint32_t i = 0; i < count; ++i) m_status[{area, element + i}] = data[i] != 0;
    return {};
  }
  if (IsBitArea(area)) {
    // A byte a bit, 0 or 1, from the bit given on across the words.
    for (std::uint32_t i = 0; i < count; ++i) {
      // A word not set before is created as 0, so its other bits read 0.
      std::uint16_t& word = m_words[{WordAreaOf(area), element + (bit + i) / 16}];
      // From bit 15 on, the second bit (i = 1) is 16 % 16 = 0, bit 0 of the next word.
      const auto mask = static_cast<std::uint16_t>(1u << ((bit + i) % 16));
      word = static_cast<std::uint16_t>(data[i] != 0 ? word | mask : word & ~mask);
    }
    return {};
  }
  const std::uint32_t perElement = area == kIndexRegisters ? 2 : 1;
  // The area needs no WordAreaOf here: bit and status codes have returned above, so it is a word
  // code already.
  for (std::uint32_t i = 0; i < count * perElement; ++i) m_words[{area, element * perElement + i}] = U16(data, 2 * i);
  return {};
}

FinsController::Outcome FinsController::Serve(std::uint16_t command, std::span<const std::uint8_t> p) {
  switch (command) {
    case 0x0101:
      if (p.size() != 6) return Refused(kFormatError, 0x01);
      // Area code, element, bit number and count, as in the write, whose data starts at byte 6.
      return Read(p[0], U16(p, 1), p[3], U16(p, 4));
    case 0x0104:
      return ReadItems(p);
    case 0x0102:
      if (p.size() < 6) return Refused(kFormatError, 0x01);
      return Write(p[0], U16(p, 1), p[3], U16(p, 4), p.subspan(6));
    case 0x2301: {
      // A single element only: the count, the set or reset value, then area, element and bit.
      if (p.size() != 8 || U16(p, 0) != 1) return Refused(kFormatError, 0x01);
      if (m_run) return Refused(kRunModeMain, kRunModeSub);
      if (const auto refused = Outside(p[4], U16(p, 5), p[7], 1)) return *refused;
      // Only 0x8001 turns the flag on; any other value turns it off.
      m_status[{p[4], U16(p, 5)}] = U16(p, 2) == 0x8001;
      return {};
    }
    case 0x0401:
      m_run = false;
      return {};
    default:
      return Refused(0x04, 0x01);
  }
}

// Needs at least kCommandBytes bytes, which both callers check.
Bytes FinsController::Respond(std::span<const std::uint8_t> request) {
  const std::uint16_t command = U16(request, kHeader);
  m_commands.push_back(command);
  // Counted before the command is served, so a read of the counter word includes itself: the first
  // one returns 1 if the word began at 0. Refused commands count too, and 65535 wraps to 0.
  if (m_counter) ++m_words[*m_counter];
  const Outcome outcome = Serve(command, request.subspan(kCommandBytes));
  return FinsResponseTo(request, outcome.main, outcome.sub, outcome.data);
}

Frames FinsController::Answer(std::span<const std::uint8_t> request) {
  // Handed on before the lock is taken, because AnswerFinsTcp takes it itself.
  if (IsFinsTcp(request)) return AnswerFinsTcp(request);
  if (request.size() < kCommandBytes || request[0] != 0x80) return {};
  std::lock_guard lock(m_mutex);
  return {Respond(request)};
}

Frames FinsController::AnswerFinsTcp(std::span<const std::uint8_t> request) {
  if (request.size() < kTcpHeader) return {};
  const std::uint32_t command = U32(request, 8);
  std::lock_guard lock(m_mutex);
  if (command == kNodeRequest) {
    if (request.size() != kTcpHeader + 4) return {TcpMessage(kNodeResponse, kNotSupported, {})};
    // The node asked for is the last of the four body bytes.
    const std::uint8_t asked = request[kTcpHeader + 3];
    if (asked == m_node) return {TcpMessage(kNodeResponse, kSameNode, {})};
    const std::uint8_t client = asked != 0 ? asked : kAutoClientNode;
    // Nodes stay known once given out; only this exchange adds them, so a client must go through
    // it before its first FINS frame.
    m_clientNodes.insert(client);
    const Bytes nodes{0, 0, 0, client, 0, 0, 0, m_node};
    return {TcpMessage(kNodeResponse, 0, nodes)};
  }
  if (command != kFrameSend) return {TcpMessage(kFrameError, kNotSupported, {})};
  const std::span<const std::uint8_t> fins = request.subspan(kTcpHeader);
  // The size is tested first, as the bytes read after it may not be there.
  if (fins.size() < kCommandBytes || fins[0] != 0x80 || !m_clientNodes.contains(fins[kSourceNodeAt])) return {};
  return {TcpMessage(kFrameSend, 0, Respond(fins))};
}

bool FinsController::BreakCheck(Bytes& frame) const {
  // FINS has no check code: a response a byte short.
  if (frame.empty()) return false;
  frame.pop_back();
  return true;
}

bool FinsController::ShiftSequence(Bytes& frame, int delta) const {
  // The service ID that the response echoes; the sum is cut to a byte, so 0xFF + 1 gives 0.
  const std::size_t at = FinsAt(frame) + 9;
  if (frame.size() <= at) return false;
  frame[at] = static_cast<std::uint8_t>(frame[at] + delta);
  return true;
}

bool FinsController::ToOtherStation(Bytes& frame) const {
  // In a response byte 7 is the source node, so an answer from node 1 seems to come from node 2.
  const std::size_t at = FinsAt(frame) + 7;
  if (frame.size() <= at) return false;
  frame[at] = static_cast<std::uint8_t>(frame[at] + 1);
  return true;
}

// No value is returned for a fault kind it does not know or a request too short to hold a command.
std::optional<Frames> FinsController::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  const std::size_t at = FinsAt(request);
  if ((kind != kEndCodeFault && kind != kToNoOneFault) || request.size() < at + kCommandBytes) return std::nullopt;
  // A node address exchange is answered as ever.
  if (at != 0 && U32(request, 8) != kFrameSend) return std::nullopt;
  if (kind == kToNoOneFault) {
    // Called without the lock, which Answer takes; the request is logged, counted and carried out
    // once, though two frames go out.
    Frames answers = Answer(request);
    if (answers.empty() || answers.front().size() < at + kFinsResponseHead) return answers;
    Bytes stray = answers.front();
    // Header, command and end code stay as they are, so the stray frame keeps the length of the
    // true one.
    std::fill(stray.begin() + static_cast<std::ptrdiff_t>(at + kFinsResponseHead), stray.end(), 0);
    stray[at + 4] = 0xFF;
    answers.insert(answers.begin(), stray);
    return answers;
  }
  // Built without Respond: the command is not carried out, logged or counted.
  const Bytes response = FinsResponseTo(request.subspan(at), static_cast<std::uint8_t>(argument), 0, {});
  return Frames{at != 0 ? TcpMessage(kFrameSend, 0, response) : response};
}

}  // namespace nx::sim
