/*
 * Unpacks a binary computer-link request, runs its command on a sparse byte memory and packs the
 * answer. Answer drives it: Unwrap peels off the relay layers, Serve picks the read or write by
 * command code, and the result is wrapped again hop by hop or gives way to a five-byte error
 * frame. One mutex guards the memory, the counter and the logs. Serve and its helpers do not take
 * it themselves, they rely on Answer holding it. The fault methods alter or replace an answer and
 * leave the memory alone.
 */
#include "drivers/omron_toyopuc_toshiba/tests/sim/toyopuc_controller.h"

namespace nx::sim {
namespace {

constexpr std::size_t kHeader = 4;  // FT, RC, LL, LH
constexpr std::uint8_t kRelay = 0x60;
constexpr std::uint8_t kRelayMark = 0x05;
constexpr std::uint8_t kRelayPassed = 0x06;
constexpr std::uint8_t kResponse = 0x80;
constexpr std::uint8_t kErrorStatus = 0x11;

// Low byte first: 00 22 gives 0x2200. The caller checks that both bytes exist.
std::uint16_t Get16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void Put16(Bytes& bytes, std::size_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
}

// The space an ex number names.
int SpaceOfEx(std::uint8_t ex) {
  // Space 0 belongs to the commands without a program number, so ex number 0 has to move to 4; 8
  // and 7 follow as 5 and 6, and other numbers stay as they are.
  switch (ex) {
    case 0x00:
      return 4;
    case 0x08:
      return 5;
    case 0x07:
      return 6;
    default:
      return ex;
  }
}

}  // namespace

void ToyopucController::SetByte(int space, std::uint32_t byteAddress, std::uint8_t value) {
  std::lock_guard lock(m_mutex);
  m_bytes[{space, byteAddress}] = value;
}

std::uint8_t ToyopucController::Byte(int space, std::uint32_t byteAddress) const {
  std::lock_guard lock(m_mutex);
  // A lookup with find adds no entry to the map; a byte never written reads as 0.
  const auto found = m_bytes.find({space, byteAddress});
  return found != m_bytes.end() ? found->second : 0;
}

void ToyopucController::SetWord(int space, std::uint32_t byteAddress, std::uint16_t value) {
  // SetByte locks for itself, so m_mutex must not be held here: one thread cannot take a
  // std::mutex twice. 1234 (0x04D2) is stored as D2, then 04.
  SetByte(space, byteAddress, static_cast<std::uint8_t>(value & 0xFF));
  SetByte(space, byteAddress + 1, static_cast<std::uint8_t>(value >> 8));
}

std::uint16_t ToyopucController::Word(int space, std::uint32_t byteAddress) const {
  return static_cast<std::uint16_t>(Byte(space, byteAddress) | Byte(space, byteAddress + 1) << 8);
}

void ToyopucController::CountRequestsIn(int space, std::uint32_t byteAddress) {
  std::lock_guard lock(m_mutex);
  m_counter = std::pair{space, byteAddress};
}

void ToyopucController::RefuseFrom(int space, std::uint32_t byteAddress) {
  std::lock_guard lock(m_mutex);
  m_refusedFrom[space] = byteAddress;
}

std::vector<std::uint8_t> ToyopucController::Commands() const {
  std::lock_guard lock(m_mutex);
  return m_commands;
}

std::vector<std::pair<std::uint8_t, std::uint16_t>> ToyopucController::LastHops() const {
  std::lock_guard lock(m_mutex);
  std::vector<std::pair<std::uint8_t, std::uint16_t>> hops;
  for (const Hop& hop : m_lastHops) hops.emplace_back(hop.link, hop.station);
  return hops;
}

std::size_t ToyopucController::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.size() < kHeader) return 0;
  // The length field counts what follows the header: 00 00 05 00 makes a frame of 4 + 5 = 9 bytes.
  // The result stays 0 until all of them have arrived.
  const std::size_t length = kHeader + Get16(input, 2);
  return input.size() >= length ? length : 0;
}

std::optional<std::pair<std::vector<ToyopucController::Hop>, Bytes>> ToyopucController::Unwrap(
    std::span<const std::uint8_t> request) {
  if (request.size() < kHeader + 1) return std::nullopt;
  std::vector<Hop> hops;
  std::size_t at = 2;  // a length field
  // A relay layer is its length field, 0x60, the link byte, the station (two bytes) and 0x05,
  // seven bytes in all; the next layer's length field follows directly.
  while (request.size() > at + 2 && request[at + 2] == kRelay) {
    // Ten bytes cover this layer's seven, the next length field and one byte after it, so the next
    // turn can read its marker.
    if (request.size() < at + 10 || request[at + 6] != kRelayMark) return std::nullopt;
    hops.push_back({.link = request[at + 3], .station = Get16(request, at + 4)});
    at += 7;
  }
  // The innermost length decides the end, so whatever the relay layers carry behind it is dropped.
  // A length of zero is turned down because Answer reads the command at inner[2].
  const std::size_t end = at + 2 + Get16(request, at);
  if (request.size() < end || end <= at + 2) return std::nullopt;
  return std::pair{hops, Bytes(request.begin() + static_cast<std::ptrdiff_t>(at),
                               request.begin() + static_cast<std::ptrdiff_t>(end))};
}

std::optional<ToyopucController::Outcome> ToyopucController::Refused(int space, std::uint32_t byteAddress,
                                                                     std::size_t count) const {
  const auto refused = m_refusedFrom.find(space);
  // The end of the range is exclusive: with 0x100 refused, two bytes from 0xFE pass (0x100 is not
  // greater), two from 0xFF do not (0x101).
  if (refused != m_refusedFrom.end() && byteAddress + count > refused->second) {
    return Outcome{.error = kRefusedAddress, .data = {}};
  }
  return std::nullopt;
}

ToyopucController::Outcome ToyopucController::ReadBytes(int space, std::uint32_t byteAddress, std::size_t count) const {
  if (auto refused = Refused(space, byteAddress, count)) return *refused;
  Outcome outcome;
  for (std::size_t i = 0; i < count; ++i) {
    const auto found = m_bytes.find({space, byteAddress + static_cast<std::uint32_t>(i)});
    outcome.data.push_back(found != m_bytes.end() ? found->second : 0);
  }
  return outcome;
}

ToyopucController::Outcome ToyopucController::WriteBytes(int space, std::uint32_t byteAddress,
                                                         std::span<const std::uint8_t> data) {
  // The whole range is checked before the first byte is stored, so a refused write changes
  // nothing.
  if (auto refused = Refused(space, byteAddress, data.size())) return *refused;
  for (std::size_t i = 0; i < data.size(); ++i) m_bytes[{space, byteAddress + static_cast<std::uint32_t>(i)}] = data[i];
  return {};
}

ToyopucController::Outcome ToyopucController::WriteBit(int space, std::uint32_t byteAddress, unsigned bit, bool on) {
  if (auto refused = Refused(space, byteAddress, 1)) return *refused;
  // Indexing creates a missing byte as 0, so the other bits of an untouched byte come out clear.
  std::uint8_t& byte = m_bytes[{space, byteAddress}];
  const auto mask = static_cast<std::uint8_t>(1u << bit);
  byte = static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
  return {};
}

ToyopucController::Outcome ToyopucController::Serve(std::uint8_t command, std::span<const std::uint8_t> operands) {
  const auto has = [&](std::size_t bytes) { return operands.size() >= bytes; };
  Outcome bad{.error = 0x20, .data = {}};  // a command the controller does not know, or too short
  switch (command) {
    case 0x1E:
      // Address, then byte count. The form with a program number puts the ex number in front; the
      // bank form has the bank between address and count.
      return has(4) ? ReadBytes(0, Get16(operands, 0), Get16(operands, 2)) : bad;
    case 0x96:
      return has(5) ? ReadBytes(SpaceOfEx(operands[0]), Get16(operands, 1), Get16(operands, 3)) : bad;
    case 0xC2:
      return has(6) ? ReadBytes(BankSpace(Get16(operands, 2)), Get16(operands, 0), Get16(operands, 4)) : bad;
    case 0x22: {
      Outcome outcome;
      for (std::size_t at = 0; at + 2 <= operands.size(); at += 2) {
        // These points are word addresses, hence the doubling: word 0x1100 is bytes 0x2200 and
        // 0x2201. One refused point turns the whole answer into an error.
        const Outcome word = ReadBytes(0, 2u * Get16(operands, at), 2);
        if (word.error != 0) return word;
        outcome.data.insert(outcome.data.end(), word.data.begin(), word.data.end());
      }
      return outcome;
    }
    case 0x98: {
      // The third operand is the number of points, three bytes each (ex number, address): two
      // points need exactly 3 + 6 = 9 operand bytes.
      if (!has(3) || operands[0] != 0 || operands[1] != 0 || operands.size() != 3 + 3u * operands[2]) return bad;
      Outcome outcome;
      for (std::size_t at = 3; at + 3 <= operands.size(); at += 3) {
        // The address is a byte's, and clearing its lowest bit finds the word that holds it:
        // 0x2201 reads from 0x2200.
        const Outcome word = ReadBytes(SpaceOfEx(operands[at]), Get16(operands, at + 1) & ~1u, 2);
        if (word.error != 0) return word;
        outcome.data.insert(outcome.data.end(), word.data.begin(), word.data.end());
      }
      return outcome;
    }
    case 0x1F:
      return has(3) ? WriteBytes(0, Get16(operands, 0), operands.subspan(2)) : bad;
    case 0x97:
      return has(4) ? WriteBytes(SpaceOfEx(operands[0]), Get16(operands, 1), operands.subspan(3)) : bad;
    case 0xC3:
      return has(5) ? WriteBytes(BankSpace(Get16(operands, 2)), Get16(operands, 0), operands.subspan(4)) : bad;
    case 0x21: {
      if (!has(3)) return bad;
      // A bit address counts through the bytes: 0x1234 is bit 4 of byte 0x246.
      const std::uint16_t bit = Get16(operands, 0);
      return WriteBit(0, bit / 8u, bit % 8u, operands[2] != 0);
    }
    case 0x99:
      if (operands.size() != 7 || operands[0] != 1) return bad;
      // One operand holds both numbers, the bit in the high half and the ex number in the low:
      // 0x57 is bit 5 in the space of ex 7, which is 6.
      return WriteBit(SpaceOfEx(operands[3] & 0x0F), Get16(operands, 4), operands[3] >> 4, operands[6] != 0);
    case 0x25:
      if (operands.size() % 3 != 0) return bad;
      // Each point is an address and one byte, stored as it is reached; points ahead of a refused
      // one stay written.
      for (std::size_t at = 0; at < operands.size(); at += 3) {
        const Outcome written = WriteBytes(0, Get16(operands, at), operands.subspan(at + 2, 1));
        if (written.error != 0) return written;
      }
      return {};
    default:
      return bad;
  }
}

Bytes ToyopucController::ErrorResponse(std::uint8_t code) { return {kResponse, kErrorStatus, 0x01, 0x00, code}; }

// FT and RC, seven bytes for each hop, then the innermost length field: the echo is at 4 without
// hops and at 11 with one.
std::size_t ToyopucController::EchoAt(std::size_t hops) { return 2 + 7 * hops + 2; }

Frames ToyopucController::Answer(std::span<const std::uint8_t> request) {
  auto unwrapped = Unwrap(request);
  if (!unwrapped) return {};
  const auto& [hops, inner] = *unwrapped;
  std::lock_guard lock(m_mutex);
  m_lastHops = hops;
  const std::uint8_t command = inner[2];
  m_commands.push_back(command);
  // Counting comes before Serve, so a request that reads this word sees itself counted. The bytes
  // are written directly, past any RefuseFrom limit, and 0xFFFF wraps to 0.
  if (m_counter) {
    const std::uint16_t count =
        static_cast<std::uint16_t>((m_bytes[*m_counter] | m_bytes[{m_counter->first, m_counter->second + 1}] << 8) + 1);
    m_bytes[*m_counter] = static_cast<std::uint8_t>(count & 0xFF);
    m_bytes[{m_counter->first, m_counter->second + 1}] = static_cast<std::uint8_t>(count >> 8);
  }
  const Outcome outcome = Serve(command, std::span(inner).subspan(3));
  // The error frame carries no relay layers, whatever hops the request had.
  if (outcome.error != 0) return {ErrorResponse(outcome.error)};
  // The innermost part, then each hop's around it, the first hop outermost.
  Bytes part;
  Put16(part, 1 + outcome.data.size());
  part.push_back(command);
  part.insert(part.end(), outcome.data.begin(), outcome.data.end());
  for (auto hop = hops.rbegin(); hop != hops.rend(); ++hop) {
    Bytes wrapped;
    // Five bytes of relay header, the part inside and one closing byte. A two-byte read gives a
    // part of 5 bytes, so one hop around it has length 11.
    Put16(wrapped, 5 + part.size() + 1);
    wrapped.insert(wrapped.end(), {kRelay, hop->link, static_cast<std::uint8_t>(hop->station & 0xFF),
                                   static_cast<std::uint8_t>(hop->station >> 8), kRelayPassed});
    wrapped.insert(wrapped.end(), part.begin(), part.end());
    wrapped.push_back(0x00);
    part = std::move(wrapped);
  }
  Bytes response{kResponse, 0x00};
  response.insert(response.end(), part.begin(), part.end());
  return {response};
}

bool ToyopucController::BreakCheck(Bytes& frame) const {
  // A frame whose second byte is not 0, such as an error answer, is left as it is.
  if (frame.size() < kHeader || frame[1] != 0) return false;
  // The innermost length field, one more than it is.
  std::size_t at = 2;
  while (frame.size() > at + 7 && frame[at + 2] == kRelay) at += 7;
  if (frame.size() < at + 2) return false;
  const auto length = static_cast<std::uint16_t>(Get16(frame, at) + 1);
  frame[at] = static_cast<std::uint8_t>(length & 0xFF);
  frame[at + 1] = static_cast<std::uint8_t>(length >> 8);
  return true;
}

std::optional<Frames> ToyopucController::AnswerInstead(int kind, int argument, std::span<const std::uint8_t>) {
  if (kind != kErrorCodeFault) return std::nullopt;
  // Serve is not reached, so memory, counter and command log keep their state; the argument is cut
  // to one byte.
  return Frames{ErrorResponse(static_cast<std::uint8_t>(argument))};
}

bool ToyopucController::ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t> request,
                                      Bytes& frame) const {
  if (kind != kWrongEchoFault) return false;
  // The request is unwrapped again because the place of the echo depends on its number of hops.
  const auto unwrapped = Unwrap(request);
  const std::size_t at = EchoAt(unwrapped ? unwrapped->first.size() : 0);
  if (frame.size() <= at) return false;
  frame[at] = static_cast<std::uint8_t>(argument);
  return true;
}

}  // namespace nx::sim
