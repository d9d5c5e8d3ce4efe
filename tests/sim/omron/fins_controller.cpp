#include "tests/sim/omron/fins_controller.h"

#include <algorithm>

namespace nx::sim {
namespace {

constexpr std::size_t kHeader = 10;
constexpr std::size_t kCommandBytes = 12;
constexpr std::uint8_t kWordAreas = 0x80;
constexpr std::uint8_t kIndexRegisters = 0xDC;  // 32-bit elements
// Errors the controller answers with.
constexpr std::uint8_t kParameterError = 0x11;
constexpr std::uint8_t kFormatError = 0x10;
constexpr std::uint8_t kRunModeMain = 0x22;
constexpr std::uint8_t kRunModeSub = 0x06;

// FINS/TCP: "FINS", the length of what follows it, the command, the error code.
constexpr std::size_t kTcpHeader = 16;
constexpr std::size_t kTcpCounted = 8;
constexpr std::size_t kTcpLongest = 4096;
constexpr std::uint32_t kNodeRequest = 0;
constexpr std::uint32_t kNodeResponse = 1;
constexpr std::uint32_t kFrameSend = 2;
constexpr std::uint32_t kFrameError = 3;
constexpr std::uint32_t kNotSupported = 0x03;
constexpr std::uint32_t kSameNode = 0x24;
constexpr std::size_t kSourceNodeAt = 7;
constexpr std::size_t kFinsResponseHead = 14;

std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(U16(bytes, at)) << 16 | U16(bytes, at + 2);
}

bool IsFinsTcp(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && bytes[0] == 'F' && bytes[1] == 'I' && bytes[2] == 'N' && bytes[3] == 'S';
}

// Where the FINS frame starts: after its FINS/TCP header, if it has one.
std::size_t FinsAt(std::span<const std::uint8_t> frame) { return IsFinsTcp(frame) ? kTcpHeader : 0; }

Bytes TcpMessage(std::uint32_t command, std::uint32_t error, std::span<const std::uint8_t> body) {
  Bytes message{'F', 'I', 'N', 'S'};
  for (const std::uint32_t value :
       {static_cast<std::uint32_t>(kTcpHeader - kTcpCounted + body.size()), command, error}) {
    for (int shift = 24; shift >= 0; shift -= 8) message.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  message.insert(message.end(), body.begin(), body.end());
  return message;
}

bool IsStatusArea(std::uint8_t area) {
  return area == 0x01 || area == 0x03 || area == 0x04 || area == 0x06 || area == 0x09 || area == 0x1B;
}

// The word area of a code: bit codes of the word areas name their words.
std::uint8_t WordAreaOf(std::uint8_t area) {
  if (area >= kWordAreas || IsStatusArea(area)) return area;
  return static_cast<std::uint8_t>(area | kWordAreas);
}

std::size_t ElementBytes(std::uint8_t area) {
  if (area == kIndexRegisters) return 4;
  return area < kWordAreas ? 1 : 2;
}

}  // namespace

Bytes FinsResponseTo(std::span<const std::uint8_t> request, std::uint8_t main, std::uint8_t sub,
                     std::span<const std::uint8_t> data) {
  Bytes response{0xC0,       0x00,       0x02,       request[6],  request[7],  request[8], request[3],
                 request[4], request[5], request[9], request[10], request[11], main,       sub};
  response.insert(response.end(), data.begin(), data.end());
  return response;
}

void FinsController::SetWord(std::uint8_t area, std::uint32_t element, std::uint16_t value) {
  std::lock_guard lock(m_mutex);
  m_words[{WordAreaOf(area), element}] = value;
}

std::uint16_t FinsController::Word(std::uint8_t area, std::uint32_t element) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_words.find({WordAreaOf(area), element});
  return found == m_words.end() ? 0 : found->second;
}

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
      if (input.size() < 18) return 0;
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

FinsController::Outcome FinsController::Read(std::uint8_t area, std::uint32_t element, std::uint32_t count) const {
  Outcome outcome;
  if (IsStatusArea(area)) {
    for (std::uint32_t i = 0; i < count; ++i) {
      const auto found = m_status.find({area, element + i});
      outcome.data.push_back(found != m_status.end() && found->second ? 1 : 0);
    }
    return outcome;
  }
  const std::uint8_t words = WordAreaOf(area);
  const std::uint32_t perElement = area == kIndexRegisters ? 2 : 1;
  for (std::uint32_t i = 0; i < count * perElement; ++i) {
    const auto found = m_words.find({words, element * perElement + i});
    const std::uint16_t value = found == m_words.end() ? 0 : found->second;
    outcome.data.push_back(static_cast<std::uint8_t>(value >> 8));
    outcome.data.push_back(static_cast<std::uint8_t>(value));
  }
  return outcome;
}

FinsController::Outcome FinsController::Write(std::uint8_t area, std::uint32_t element, std::uint8_t bit,
                                              std::uint32_t count, std::span<const std::uint8_t> data) {
  if (m_run) return Refused(kRunModeMain, kRunModeSub);
  if (data.size() != count * ElementBytes(area)) return Refused(kFormatError, 0x01);
  if (IsStatusArea(area)) {
    for (std::uint32_t i = 0; i < count; ++i) m_status[{area, element + i}] = data[i] != 0;
    return {};
  }
  if (area < kWordAreas) {
    // A bit of a word: one byte, 0 or 1.
    if (count != 1 || bit > 15) return Refused(kParameterError, 0x03);
    std::uint16_t& word = m_words[{WordAreaOf(area), element}];
    const auto mask = static_cast<std::uint16_t>(1u << bit);
    word = static_cast<std::uint16_t>(data[0] != 0 ? word | mask : word & ~mask);
    return {};
  }
  const std::uint32_t perElement = area == kIndexRegisters ? 2 : 1;
  for (std::uint32_t i = 0; i < count * perElement; ++i) m_words[{area, element * perElement + i}] = U16(data, 2 * i);
  return {};
}

FinsController::Outcome FinsController::Serve(std::uint16_t command, std::span<const std::uint8_t> p) {
  switch (command) {
    case 0x0101:
      if (p.size() != 6) return Refused(kFormatError, 0x01);
      return Read(p[0], U16(p, 1), U16(p, 4));
    case 0x0104: {
      if (p.size() != 4) return Refused(kFormatError, 0x01);
      Outcome outcome = Read(p[0], U16(p, 1), 1);
      outcome.data.insert(outcome.data.begin(), p[0]);
      return outcome;
    }
    case 0x0102:
      if (p.size() < 6) return Refused(kFormatError, 0x01);
      return Write(p[0], U16(p, 1), p[3], U16(p, 4), p.subspan(6));
    case 0x2301: {
      if (p.size() != 8 || U16(p, 0) != 1) return Refused(kFormatError, 0x01);
      if (m_run) return Refused(kRunModeMain, kRunModeSub);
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

Bytes FinsController::Respond(std::span<const std::uint8_t> request) {
  const std::uint16_t command = U16(request, kHeader);
  m_commands.push_back(command);
  if (m_counter) ++m_words[*m_counter];
  const Outcome outcome = Serve(command, request.subspan(kCommandBytes));
  return FinsResponseTo(request, outcome.main, outcome.sub, outcome.data);
}

Frames FinsController::Answer(std::span<const std::uint8_t> request) {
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
    const std::uint8_t asked = request[kTcpHeader + 3];
    if (asked == m_node) return {TcpMessage(kNodeResponse, kSameNode, {})};
    const std::uint8_t client = asked != 0 ? asked : kAutoClientNode;
    m_clientNodes.insert(client);
    const Bytes nodes{0, 0, 0, client, 0, 0, 0, m_node};
    return {TcpMessage(kNodeResponse, 0, nodes)};
  }
  if (command != kFrameSend) return {TcpMessage(kFrameError, kNotSupported, {})};
  const std::span<const std::uint8_t> fins = request.subspan(kTcpHeader);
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
  const std::size_t at = FinsAt(frame) + 9;
  if (frame.size() <= at) return false;
  frame[at] = static_cast<std::uint8_t>(frame[at] + delta);
  return true;
}

bool FinsController::ToOtherStation(Bytes& frame) const {
  const std::size_t at = FinsAt(frame) + 7;
  if (frame.size() <= at) return false;
  frame[at] = static_cast<std::uint8_t>(frame[at] + 1);
  return true;
}

std::optional<Frames> FinsController::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  const std::size_t at = FinsAt(request);
  if ((kind != kEndCodeFault && kind != kToNoOneFault) || request.size() < at + kCommandBytes) return std::nullopt;
  // A node address exchange is answered as ever.
  if (at != 0 && U32(request, 8) != kFrameSend) return std::nullopt;
  if (kind == kToNoOneFault) {
    Frames answers = Answer(request);
    if (answers.empty() || answers.front().size() < at + kFinsResponseHead) return answers;
    Bytes stray = answers.front();
    std::fill(stray.begin() + static_cast<std::ptrdiff_t>(at + kFinsResponseHead), stray.end(), 0);
    stray[at + 4] = 0xFF;
    answers.insert(answers.begin(), stray);
    return answers;
  }
  const Bytes response = FinsResponseTo(request.subspan(at), static_cast<std::uint8_t>(argument), 0, {});
  return Frames{at != 0 ? TcpMessage(kFrameSend, 0, response) : response};
}

}  // namespace nx::sim
