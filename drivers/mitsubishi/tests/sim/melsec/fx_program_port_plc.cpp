/*
 * Cuts a byte stream into programming port requests, runs them on one flat byte memory and builds
 * the replies, with hooks that damage or replace a reply. RequestLength finds where a request
 * ends, Answer records it and passes it to Serve, and Serve gives back an ACK, a data frame or
 * nothing, which Answer turns into NAK. Memory, request log and counter share m_mutex. Answer
 * holds it for the whole of Serve, so Serve works on m_memory directly and must not call Byte or
 * SetByte, which would lock it a second time.
 */
#include "drivers/mitsubishi/tests/sim/melsec/fx_program_port_plc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace nx::sim {
namespace {

constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kEtx = 0x03;
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;
// Memory and file registers.
constexpr std::size_t kMemoryBytes = 0x70000;
constexpr std::uint32_t kFx3uBitImage = 0x8000;

int HexValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Any character but 0-9 and A-F gives nothing, lower case included. Empty text gives 0, so callers
// settle the length first.
std::optional<std::uint32_t> Hex(std::span<const std::uint8_t> text) {
  std::uint32_t value = 0;
  for (const std::uint8_t c : text) {
    const int digit = HexValue(c);
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return value;
}

void AppendHex(Bytes& bytes, std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
  bytes.insert(bytes.end(), text, text + std::strlen(text));
}

std::uint8_t Sum(std::span<const std::uint8_t> bytes) {
  std::uint8_t sum = 0;
  for (const std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  return sum;
}

// STX, the data characters, ETX and the sum.
Bytes DataAnswer(Bytes characters) {
  Bytes answer{kStx};
  answer.insert(answer.end(), characters.begin(), characters.end());
  answer.push_back(kEtx);
  // The sum starts after STX and includes ETX. For the data 0000 it is 4 * 30h + 03h = C3h, sent
  // as the two characters C3.
  AppendHex(answer, Sum(std::span(answer).subspan(1)), 2);
  return answer;
}

}  // namespace

FxProgramPortPlc::FxProgramPortPlc(Model model)
    : m_extended(model == Model::FX2N || model == Model::FX3U),
      m_bitImage(model == Model::FX3U ? kFx3uBitImage : 0),
      m_memory(kMemoryBytes, 0) {}

void FxProgramPortPlc::SetByte(std::uint32_t address, std::uint8_t value) {
  const std::lock_guard lock(m_mutex);
  m_memory.at(address) = value;
}

std::uint8_t FxProgramPortPlc::Byte(std::uint32_t address) const {
  const std::lock_guard lock(m_mutex);
  return m_memory.at(address);
}

// SetByte takes the lock for each half; holding it here as well would deadlock, as std::mutex is
// not recursive.
void FxProgramPortPlc::SetWord(std::uint32_t address, std::uint16_t value) {
  SetByte(address, static_cast<std::uint8_t>(value & 0xFF));
  SetByte(address + 1, static_cast<std::uint8_t>(value >> 8));
}

std::uint16_t FxProgramPortPlc::Word(std::uint32_t address) const {
  return static_cast<std::uint16_t>(Byte(address) | Byte(address + 1) << 8);
}

std::uint32_t FxProgramPortPlc::BitByte(std::uint16_t forceAddress) const { return m_bitImage + forceAddress / 8u; }

bool FxProgramPortPlc::Forced(std::uint16_t forceAddress) const {
  return (Byte(BitByte(forceAddress)) >> (forceAddress % 8) & 1) != 0;
}

void FxProgramPortPlc::CountRequestsAt(std::uint32_t address) {
  const std::lock_guard lock(m_mutex);
  m_counter = address;
}

std::vector<Bytes> FxProgramPortPlc::Requests() const {
  const std::lock_guard lock(m_mutex);
  return m_requests;
}

std::size_t FxProgramPortPlc::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.empty()) return 0;
  // Anything before an STX is a request of its own (answered with silence).
  if (input[0] != kStx) return 1;
  // 0 means the request is still incomplete, either without its ETX or without both sum
  // characters.
  const auto etx = std::find(input.begin() + 1, input.end(), kEtx);
  if (etx == input.end()) return 0;
  // ETX itself and two sum characters: with STX at 0 and ETX at 8, the request is 11 bytes long.
  const auto end = static_cast<std::size_t>(etx - input.begin()) + 3;
  return end <= input.size() ? end : 0;
}

// The answer's bytes, or nothing for a request that gets NAK.
std::optional<Bytes> FxProgramPortPlc::Serve(std::span<const std::uint8_t> r) {
  // Five bytes are the minimum: STX, one character, ETX and two sum characters. The check also
  // guarantees that body[0] below exists.
  if (r.size() < 5 || r[0] != kStx || r[r.size() - 3] != kEtx) return std::nullopt;
  const auto sum = Hex(r.subspan(r.size() - 2));
  if (!sum || *sum != Sum(r.subspan(1, r.size() - 3))) return std::nullopt;
  std::span<const std::uint8_t> body = r.subspan(1, r.size() - 4);
  // Each model accepts one form only: an E sent to a short-form model is refused, and so is a
  // missing E on an extended one.
  if (m_extended != (body[0] == 'E')) return std::nullopt;
  if (m_extended) body = body.subspan(1);
  if (body.empty()) return std::nullopt;
  const std::uint8_t command = body[0];
  body = body.subspan(1);
  if (command == '7' || command == '8') {
    const auto digits = body.size() == 4 ? Hex(body) : std::nullopt;
    if (!digits) return std::nullopt;
    // The force address comes low byte first: the digits 0008 mean 0800h, which is bit 0 of byte
    // 100h, or of byte 8100h on FX3U.
    const auto force = static_cast<std::uint16_t>((*digits & 0xFF) << 8 | *digits >> 8);
    std::uint8_t& byte = m_memory.at(BitByte(force));
    const auto bit = static_cast<std::uint8_t>(1u << (force % 8));
    byte = static_cast<std::uint8_t>(command == '7' ? byte | bit : byte & ~bit);
    return Bytes{kAck};
  }
  const std::size_t addressDigits = m_extended ? 5 : 4;
  // Must come before the split below, since first and subspan on a span do not check their bounds.
  if (body.size() < addressDigits + 2) return std::nullopt;
  const auto address = Hex(body.first(addressDigits));
  const auto count = Hex(body.subspan(addressDigits, 2));
  const std::span<const std::uint8_t> data = body.subspan(addressDigits + 2);
  // At most five address digits and two count digits, so the addition cannot overflow. A range may
  // end exactly at the end of memory.
  if (!address || !count || *address + *count > m_memory.size()) return std::nullopt;
  if (command == '0' && data.empty()) {
    Bytes characters;
    for (std::uint32_t i = 0; i < *count; ++i) AppendHex(characters, m_memory[*address + i], 2);
    return DataAnswer(std::move(characters));
  }
  // A write needs two characters for each byte counted; a read with data behind its count also
  // ends here.
  if (command != '1' || data.size() != 2 * *count) return std::nullopt;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const auto byte = Hex(data.subspan(2 * i, 2));
    if (!byte) return std::nullopt;
    m_memory[*address + i] = static_cast<std::uint8_t>(*byte);
  }
  return Bytes{kAck};
}

Frames FxProgramPortPlc::Answer(std::span<const std::uint8_t> request) {
  const std::lock_guard lock(m_mutex);
  m_requests.emplace_back(request.begin(), request.end());
  // A stray byte is recorded but neither counted nor answered.
  if (request.size() == 1 && request[0] != kStx) return {};
  // Counting comes before Serve, so a request that reads the counter sees itself included. The
  // count is stored low byte first, and refused requests count too.
  if (m_counter) {
    ++m_served;
    m_memory.at(*m_counter) = static_cast<std::uint8_t>(m_served & 0xFF);
    m_memory.at(*m_counter + 1) = static_cast<std::uint8_t>(m_served >> 8);
  }
  const auto answer = Serve(request);
  return {answer ? *answer : Bytes{kNak}};
}

void FxProgramPortPlc::FixCheck(Bytes& frame) const {
  // ACK and NAK answers are a single byte without a sum and stay as they are.
  if (frame.size() < 4 || frame[0] != kStx) return;
  frame.resize(frame.size() - 2);
  AppendHex(frame, Sum(std::span(frame).subspan(1)), 2);
}

bool FxProgramPortPlc::BreakCheck(Bytes& frame) const {
  if (frame.size() < 4 || frame[0] != kStx) return false;
  const auto sum = Hex(std::span(frame).subspan(frame.size() - 2)).value_or(0);
  frame.resize(frame.size() - 2);
  // One more than the true sum is wrong for certain; the mask turns FF into 00 and keeps it at two
  // characters.
  AppendHex(frame, (sum + 1) & 0xFF, 2);
  return true;
}

std::optional<Frames> FxProgramPortPlc::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  if (kind != kNakFault && kind != kChatterFault) return std::nullopt;
  {
    const std::lock_guard lock(m_mutex);
    // Answer does not run for these faults, so the request is recorded here; the counter stays
    // unchanged.
    m_requests.emplace_back(request.begin(), request.end());
  }
  Bytes answer{kNak};
  if (kind == kChatterFault) {
    // Noise is the digits 0 to 9 over and over: 12 bytes give 012345678901.
    for (int i = 0; i < argument; ++i) answer.push_back(static_cast<std::uint8_t>('0' + i % 10));
  }
  return Frames{answer};
}

bool FxProgramPortPlc::ApplyOwnFault(int kind, int, std::span<const std::uint8_t>, Bytes& frame) const {
  if (kind != kLongAnswerFault || frame.size() < 4 || frame[0] != kStx) return false;
  // Three from the end is just before ETX, so the extra character counts as data. The sum is then
  // made anew, which leaves the length as the only error.
  frame.insert(frame.end() - 3, '0');
  FixCheck(frame);
  return true;
}

}  // namespace nx::sim
