#include "drivers/adkoyo/tests/sim/koyo/ksequence_station.h"

#include <algorithm>
#include <array>

#include "drivers/adkoyo/tests/sim/koyo/bit_areas.h"

namespace nx::sim {
namespace {

constexpr std::uint8_t kSoh = 0x01, kStx = 0x02, kEtx = 0x03, kEot = 0x04, kEnq = 0x05, kAck = 0x06, kNak = 0x15,
                       kEtb = 0x17;
constexpr std::uint8_t kRead = 0x40, kSetBit = 0x44, kClearBit = 0x45, kWrite = 0x46;
constexpr std::uint8_t kDone = 0x88;

std::uint8_t Xor(std::span<const std::uint8_t> bytes) {
  std::uint8_t check = 0;
  for (const std::uint8_t b : bytes) check ^= b;
  return check;
}

std::uint16_t AddressOf(std::span<const std::uint8_t> request) {
  return static_cast<std::uint16_t>(request[3] << 8 | request[4]);
}

bool IsReply(const Bytes& frame) { return frame.size() >= 6 && frame[0] == kStx; }

}  // namespace

Bytes KSequenceReply(std::uint8_t code, std::span<const std::uint8_t> data) {
  const auto count = static_cast<std::uint16_t>(data.size() + 1);
  Bytes reply{kStx, static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8), code};
  reply.insert(reply.end(), data.begin(), data.end());
  const std::uint8_t check = Xor(std::span(reply).subspan(1));
  reply.push_back(kEtx);
  reply.push_back(check);
  return reply;
}

KSequenceStation::KSequenceStation(int station) : m_station(station), m_words(65536) {}

void KSequenceStation::SetWord(std::uint16_t address, std::uint16_t value) {
  const std::lock_guard lock(m_mutex);
  m_words[address] = value;
}

std::uint16_t KSequenceStation::Word(std::uint16_t address) const {
  const std::lock_guard lock(m_mutex);
  return m_words[address];
}

void KSequenceStation::CountReadsAt(std::uint16_t address) {
  const std::lock_guard lock(m_mutex);
  m_counter = address;
}

std::vector<Bytes> KSequenceStation::Requests() const {
  const std::lock_guard lock(m_mutex);
  return m_requests;
}

std::size_t KSequenceStation::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.empty()) return 0;
  std::size_t length = 1;
  if (input[0] == 'K') length = 3;
  if (input[0] == kSoh) {
    if (input.size() < 2) return 0;
    length = input[1] == kSetBit || input[1] == kClearBit ? 7 : 8;
    if (input[1] == kWrite) {
      if (input.size() < 6) return 0;
      length = 8 + 2 * std::size_t{input[5]};
    }
  }
  return input.size() >= length ? length : 0;
}

bool KSequenceStation::Addressed(std::span<const std::uint8_t> request) const {
  if (request.size() == 3 && request[0] == 'K') return request[1] == m_station + 0x20;
  const std::lock_guard lock(m_mutex);
  return m_state != State::Idle;
}

// The reply to a good request, carried out.
Bytes KSequenceStation::Carry(std::span<const std::uint8_t> request) {
  const std::uint16_t address = AddressOf(request);
  const std::array<std::uint8_t, 1> done{kDone};
  switch (request[1]) {
    case kRead: {
      if (m_counter) m_words[*m_counter] = ++m_reads;
      Bytes data{request[3], request[4]};
      for (unsigned i = 0; i < request[5]; ++i) {
        const std::uint16_t word = m_words[static_cast<std::uint16_t>(address + i)];
        data.push_back(static_cast<std::uint8_t>(word & 0xFF));
        data.push_back(static_cast<std::uint8_t>(word >> 8));
      }
      return KSequenceReply(0xC0, data);
    }
    case kSetBit:
    case kClearBit:
      SetAreaBit(m_words, address, request[1] == kSetBit);
      return KSequenceReply(request[1] == kSetBit ? 0xC4 : 0xC5, done);
    default:
      for (unsigned i = 0; i < request[5]; ++i) {
        m_words[static_cast<std::uint16_t>(address + i)] =
            static_cast<std::uint16_t>(request[6 + 2 * i] | request[7 + 2 * i] << 8);
      }
      return KSequenceReply(0xC6, done);
  }
}

Frames KSequenceStation::Answer(std::span<const std::uint8_t> request) {
  const std::lock_guard lock(m_mutex);
  if (request.size() == 3 && request[0] == 'K' && request[2] == kEnq) {
    if (request[1] != m_station + 0x20) return {};
    m_state = State::Enquired;
    return {{'K', request[1], kAck}};
  }
  if (!request.empty() && request[0] == kSoh) {
    if (m_state != State::Enquired) return {};
    const bool known = request[1] == kRead || request[1] == kSetBit || request[1] == kClearBit || request[1] == kWrite;
    const std::size_t n = request.size();
    if (!known || request[n - 2] != kEtb || request[n - 1] != Xor(request.subspan(1, n - 3))) {
      m_state = State::Idle;
      return {{kNak}};
    }
    m_requests.emplace_back(request.begin(), request.end());
    m_state = State::Replied;
    return {{kAck}, Carry(request)};
  }
  if (request.size() == 1 && request[0] == kAck && m_state == State::Replied) {
    m_state = State::Idle;
    return {{kEot}};
  }
  if (request.size() == 1 && request[0] == kEot) m_state = State::Idle;
  return {};
}

// A reply's check is the XOR of its count, code and data.
void KSequenceStation::FixCheck(Bytes& frame) const {
  if (IsReply(frame)) frame.back() = Xor(std::span(frame).subspan(1, frame.size() - 3));
}

std::optional<Frames> KSequenceStation::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  if (kind != kRefuseWriteFault || request.size() < 2 || request[0] != kSoh || request[1] == kRead) return std::nullopt;
  const std::lock_guard lock(m_mutex);
  m_state = State::Replied;
  const std::array<std::uint8_t, 1> refused{static_cast<std::uint8_t>(argument)};
  return Frames{{kAck}, KSequenceReply(static_cast<std::uint8_t>(0xC0 | (request[1] & 0x0F)), refused)};
}

bool KSequenceStation::ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t> request,
                                     Bytes& frame) const {
  if (!IsReply(frame)) return false;
  switch (kind) {
    case kWrongCodeFault:
      frame[3] = static_cast<std::uint8_t>(argument);
      break;
    case kOtherAddressFault: {
      if (request[1] != kRead) return false;
      const auto address = static_cast<std::uint16_t>((frame[4] << 8 | frame[5]) + argument);
      frame[4] = static_cast<std::uint8_t>(address >> 8);
      frame[5] = static_cast<std::uint8_t>(address & 0xFF);
      break;
    }
    case kShortReplyFault: {
      if (request[1] != kRead || frame.size() < 10) return false;
      frame.erase(frame.end() - 4, frame.end() - 2);
      const auto count = static_cast<std::uint16_t>((frame[1] | frame[2] << 8) - 2);
      frame[1] = static_cast<std::uint8_t>(count & 0xFF);
      frame[2] = static_cast<std::uint8_t>(count >> 8);
      break;
    }
    default:
      return false;
  }
  FixCheck(frame);
  return true;
}

}  // namespace nx::sim
