/*
 * Answers binary MC requests in two frame formats from one sparse memory. RequestLength finds the
 * end of a frame, Answer records it and sends it by its subheader to Serve3e or Serve1e, and both
 * decode the fields, check PC number and device range, and share Read and Write. These return an
 * Outcome, an end code with data, which Response3e or Response1e wraps in the format of the
 * request. m_mutex guards all state and is taken in short blocks, so none of these functions may
 * be called with it held.
 */
#include "drivers/mitsubishi/tests/sim/melsec/mc_plc.h"

#include <algorithm>

#include "platform/bytes/byte_order.h"
#include "platform/bytes/byte_writer.h"

namespace nx::sim {
namespace {

constexpr std::uint8_t k3eSubheader = 0x50;
constexpr std::uint8_t k3eResponse = 0xD0;
constexpr std::size_t k3eHead = 9;
constexpr std::size_t k3eLengthAt = 7;
constexpr std::size_t k3eCommandAt = 11;
constexpr std::size_t k3eParametersAt = 15;
// Offsets in a 3E request: command at 11, subcommand at 13, then the head device number in three
// bytes at 15, the device code at 18 and the points at 19, so write data starts at 21.
constexpr std::size_t k3eDataAt = 21;
constexpr std::uint16_t kBatchRead = 0x0401;
constexpr std::uint16_t kBatchWrite = 0x1401;
constexpr std::uint16_t kRunModeRefusal = 0x55;
constexpr std::uint16_t k3ePcNumberError = 0x4B00;
constexpr std::uint16_t k3eUnknown = 0xC059;
constexpr std::uint16_t k3eBeyondDevice = 0xC056;  // the head or the last point past the device
constexpr std::uint8_t k1eReadWords = 0x01;
constexpr std::uint8_t k1eWriteBits = 0x02;
constexpr std::uint8_t k1eWriteWords = 0x03;
constexpr std::size_t k1eHead = 12;
constexpr std::uint8_t k1eAbnormal = 0x5B;
constexpr std::uint8_t k1eUnknown = 0x50;
constexpr std::uint8_t k1eHeadBeyondDevice = 0x58;
constexpr std::uint8_t k1ePointsBeyondDevice = 0x57;
constexpr std::uint8_t k1ePcNumberCode = 0x10;
// The most one request may ask for, 15360 points; it bounds the loops in Read and Write.
constexpr std::uint32_t kMaxPoints = 960 * 16;

struct DeviceCode {
  std::uint8_t code;
  // 0 marks a device without a 1E name, reachable by its 3E code only. One-letter names have a
  // space as second character.
  char first;
  char second;
  bool bits;
  std::uint32_t last;  // the highest device number
};

// The devices this PLC knows: 3E code, 1E name, bit or word device, and the highest number of
// a Q CPU with the largest device allocation the MELSEC drivers address.
constexpr DeviceCode kDevices[] = {
    {0x9C, 'X', ' ', true, 0x3FFF}, {0x9D, 'Y', ' ', true, 0x3FFF},  {0x90, 'M', ' ', true, 16383},
    {0x92, 0, 0, true, 16383},      {0xA0, 'B', ' ', true, 0x3FFF},  {0x93, 'F', ' ', true, 2047},
    {0xC1, 'T', 'S', true, 2047},   {0xC0, 'T', 'C', true, 2047},    {0xC4, 'C', 'S', true, 1023},
    {0xC3, 'C', 'C', true, 1023},   {0xC2, 'T', 'N', false, 2047},   {0xC5, 'C', 'N', false, 1023},
    {0xA8, 'D', ' ', false, 12287}, {0xB4, 'W', ' ', false, 0x3FFF}, {0xAF, 'R', ' ', false, 32767},
    {0x98, 'S', ' ', true, 16383},  {0x91, 0, 0, true, 2047},        {0xA9, 0, 0, false, 2047},
    {0x94, 0, 0, true, 2047},       {0xC7, 0, 0, true, 2047},        {0xC6, 0, 0, true, 2047},
    {0xC8, 0, 0, false, 2047},      {0xA1, 0, 0, true, 0x7FF},       {0xB5, 0, 0, false, 0x3FFF},
    {0xA2, 0, 0, true, 0x3FFF},     {0xA3, 0, 0, true, 0x3FFF},      {0xCC, 0, 0, false, 15},
};

enum class Beyond { Nothing, Head, Points };

// Whether `points` from `head` on lie past the device's last number; a bit device's word
// units are sixteen bits each.
Beyond BeyondDevice(const DeviceCode& device, std::uint32_t head, std::uint32_t points, bool bitUnits) {
  // A head past the end is reported before the points are looked at, because 1E has a separate
  // code for each.
  if (head > device.last) return Beyond::Head;
  const std::uint64_t numbers = device.bits && !bitUnits ? 16ull * points : points;
  // M ends at 16383: from head 16368 one word covers 16368 to 16383 and fits, two words reach
  // 16399 and do not. Zero points count as nothing beyond, which keeps the subtraction from
  // wrapping; Read and Write refuse them later.
  return numbers > 0 && head + numbers - 1 > device.last ? Beyond::Points : Beyond::Nothing;
}

const DeviceCode* ByCode(std::uint8_t code) {
  for (const DeviceCode& device : kDevices) {
    if (device.code == code) return &device;
  }
  return nullptr;
}

const DeviceCode* ByName(char first, char second) {
  for (const DeviceCode& device : kDevices) {
    // The test for 0 keeps a request with two zero bytes as its name from matching the nameless
    // rows.
    if (device.first != 0 && device.first == first && device.second == second) return &device;
  }
  return nullptr;
}

// Reads without a bounds check; callers must have made sure that the two bytes are there.
std::uint16_t Le16(std::span<const std::uint8_t> frame, std::size_t at) {
  return bytes::LoadUnsigned<bytes::ByteOrder::Little, std::uint16_t>(frame.data() + at);
}

std::uint32_t Le24(std::span<const std::uint8_t> frame, std::size_t at) {
  return Le16(frame, at) | static_cast<std::uint32_t>(frame[at + 2]) << 16;
}

// The data bytes a batch write of `points` carries: bit units two points a byte.
std::size_t WriteDataBytes(std::uint32_t points, bool bitUnits) { return bitUnits ? (points + 1) / 2 : 2 * points; }

bool Is3e(std::span<const std::uint8_t> input) {
  // A lone first byte is not yet 3E; RequestLength then takes the 1E path, which waits for more
  // input as well.
  return input.size() >= 2 && input[0] == k3eSubheader && input[1] == 0;
}

}  // namespace

void McPlc::SetWord(std::uint8_t code, std::uint32_t number, std::uint16_t value) {
  const std::lock_guard lock(m_mutex);
  m_words[{code, number}] = value;
}

std::uint16_t McPlc::Word(std::uint8_t code, std::uint32_t number) const {
  const std::lock_guard lock(m_mutex);
  // Looks up without inserting; a number that was never written reads as 0.
  const auto found = m_words.find({code, number});
  return found != m_words.end() ? found->second : 0;
}

void McPlc::SetBit(std::uint8_t code, std::uint32_t number, bool on) {
  const std::lock_guard lock(m_mutex);
  m_bits[{code, number}] = on;
}

bool McPlc::Bit(std::uint8_t code, std::uint32_t number) const {
  const std::lock_guard lock(m_mutex);
  const auto found = m_bits.find({code, number});
  return found != m_bits.end() && found->second;
}

void McPlc::SetPcNumber(std::uint8_t pc) {
  const std::lock_guard lock(m_mutex);
  m_pc = pc;
}

void McPlc::SetWritesRefused(bool refused) {
  const std::lock_guard lock(m_mutex);
  m_writesRefused = refused;
}

void McPlc::CountRequestsIn(std::uint8_t code, std::uint32_t number) {
  const std::lock_guard lock(m_mutex);
  m_counter = std::pair{code, number};
}

std::vector<Bytes> McPlc::Requests() const {
  const std::lock_guard lock(m_mutex);
  return m_requests;
}

std::size_t McPlc::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.empty()) return 0;
  if (Is3e(input)) {
    if (input.size() < k3eHead) return 0;
    // The length field counts the bytes behind itself: a batch read has 12 there, 9 + 12 = 21 in
    // all.
    const std::size_t length = k3eHead + Le16(input, k3eLengthAt);
    return input.size() >= length ? length : 0;
  }
  if (input.size() < k1eHead) return 0;
  // The points are one byte, in which 0 stands for 256. Serve1e decodes them the same way, and the
  // two must agree.
  const std::uint32_t points = input[10] == 0 ? 256 : input[10];
  std::size_t length = k1eHead;
  // Only writes carry data: three words make 12 + 6 = 18 bytes, five bits 12 + 3 = 15.
  if (input[0] == k1eWriteBits || input[0] == k1eWriteWords) length += WriteDataBytes(points, input[0] == k1eWriteBits);
  return input.size() >= length ? length : 0;
}

Frames McPlc::Answer(std::span<const std::uint8_t> request) {
  {
    // The lock ends with this block, because the Serve functions take it again. Counting before
    // serving lets a read of the counter include its own request.
    const std::lock_guard lock(m_mutex);
    m_requests.emplace_back(request.begin(), request.end());
    if (m_counter) ++m_words[*m_counter];
  }
  if (Is3e(request)) {
    // Too short to hold all the fields the decoding below reads without checks, so it gets
    // silence.
    if (request.size() < k3eDataAt) return {};
    return {Response3e(request, Serve3e(request))};
  }
  if (request.size() < k1eHead) return {};
  return {Response1e(request, Serve1e(request))};
}

McPlc::Outcome McPlc::Serve3e(std::span<const std::uint8_t> request) {
  {
    const std::lock_guard lock(m_mutex);
    // The PC number is checked first: a request to another PC gets this refusal whatever else it
    // contains.
    if (request[3] != m_pc) return {k3ePcNumberError, {}};
  }
  const std::uint16_t command = Le16(request, k3eCommandAt);
  const std::uint16_t subcommand = Le16(request, k3eCommandAt + 2);
  const std::uint32_t head = Le24(request, k3eParametersAt);
  const std::uint8_t code = request[k3eParametersAt + 3];
  const std::uint32_t points = Le16(request, k3eParametersAt + 4);
  // Subcommand 0 is word units and 1 is bit units; others are not served.
  if (subcommand > 1) return {k3eUnknown, {}};
  const DeviceCode* device = ByCode(code);
  // An unknown device passes this point and is refused by Read or Write. The range is checked
  // before the command, so it decides the end code when both are wrong.
  if (device != nullptr && BeyondDevice(*device, head, points, subcommand == 1) != Beyond::Nothing) {
    return {k3eBeyondDevice, {}};
  }
  if (command == kBatchRead) return Read(code, head, points, subcommand == 1);
  if (command == kBatchWrite) return Write(code, head, points, subcommand == 1, request.subspan(k3eDataAt));
  return {k3eUnknown, {}};
}

McPlc::Outcome McPlc::Serve1e(std::span<const std::uint8_t> request) {
  {
    const std::lock_guard lock(m_mutex);
    // The abnormal code travels as data behind the end code: a word read is answered 81 5B 10 00.
    if (request[1] != m_pc) return {k1eAbnormal, {k1ePcNumberCode, 0x00}};
  }
  // The name arrives low byte first, so its first letter is at 9: TN comes as N, T and D as a
  // space, D.
  const DeviceCode* device = ByName(static_cast<char>(request[9]), static_cast<char>(request[8]));
  if (device == nullptr) return {k1eUnknown, {}};
  const std::uint32_t head = Le16(request, 4) | static_cast<std::uint32_t>(Le16(request, 6)) << 16;
  const std::uint32_t points = request[10] == 0 ? 256 : request[10];
  const bool bitUnits = request[0] == k1eWriteBits;
  // Other commands skip the range check and fall to the default below.
  if (request[0] == k1eReadWords || request[0] == k1eWriteBits || request[0] == k1eWriteWords) {
    switch (BeyondDevice(*device, head, points, bitUnits)) {
      case Beyond::Head:
        return {k1eHeadBeyondDevice, {}};
      case Beyond::Points:
        return {k1ePointsBeyondDevice, {}};
      case Beyond::Nothing:
        break;
    }
  }
  switch (request[0]) {
    case k1eReadWords:
      return Read(device->code, head, points, false);
    case k1eWriteBits:
    case k1eWriteWords:
      return Write(device->code, head, points, bitUnits, request.subspan(k1eHead));
    default:
      return {k1eUnknown, {}};
  }
}

McPlc::Outcome McPlc::Read(std::uint8_t code, std::uint32_t head, std::uint32_t points, bool bitUnits) const {
  const DeviceCode* device = ByCode(code);
  // Bit units make sense on bit devices only; word units are allowed on both kinds.
  if (device == nullptr || points == 0 || points > kMaxPoints || (bitUnits && !device->bits)) return {k3eUnknown, {}};
  const std::lock_guard lock(m_mutex);
  const auto bit = [&](std::uint32_t n) {
    const auto found = m_bits.find({code, n});
    return found != m_bits.end() && found->second;
  };
  Outcome outcome;
  if (bitUnits) {
    // Two points to a byte, the first in the high half. Three points on, off, on give 10 10; the
    // unused low half of the last byte stays 0.
    for (std::uint32_t i = 0; i < points; i += 2) {
      outcome.data.push_back(
          static_cast<std::uint8_t>((bit(head + i) ? 0x10 : 0) | (i + 1 < points && bit(head + i + 1) ? 0x01 : 0)));
    }
    return outcome;
  }
  for (std::uint32_t i = 0; i < points; ++i) {
    std::uint16_t word = 0;
    if (device->bits) {
      // Word i covers the sixteen numbers from head + 16 * i, the lowest in bit 0: with M0 and M3
      // on, the word from M0 is 0009h.
      for (std::uint32_t b = 0; b < 16; ++b) {
        if (bit(head + 16 * i + b)) word = static_cast<std::uint16_t>(word | 1u << b);
      }
    } else {
      const auto found = m_words.find({code, head + i});
      word = found != m_words.end() ? found->second : 0;
    }
    bytes::ByteWriter(outcome.data).u16le(word);
  }
  return outcome;
}

McPlc::Outcome McPlc::Write(std::uint8_t code, std::uint32_t head, std::uint32_t points, bool bitUnits,
                            std::span<const std::uint8_t> data) {
  const DeviceCode* device = ByCode(code);
  // The length check has to precede the loop, which reads the data without bounds checks.
  if (device == nullptr || points == 0 || points > kMaxPoints || (bitUnits && !device->bits) ||
      data.size() < WriteDataBytes(points, bitUnits)) {
    return {k3eUnknown, {}};
  }
  const std::lock_guard lock(m_mutex);
  // Refused after the checks above and before anything is stored, so memory stays as it was.
  if (m_writesRefused) return {kRunModeRefusal, {}};
  for (std::uint32_t i = 0; i < points; ++i) {
    if (bitUnits) {
      // Mirrors the packing in Read: the bytes 10 01 set the first and fourth points and clear the
      // two between.
      m_bits[{code, head + i}] = (data[i / 2] & (i % 2 == 0 ? 0x10 : 0x01)) != 0;
      continue;
    }
    const std::uint16_t word = Le16(data, 2 * i);
    if (!device->bits) {
      m_words[{code, head + i}] = word;
      continue;
    }
    for (std::uint32_t b = 0; b < 16; ++b) m_bits[{code, head + 16 * i + b}] = (word >> b & 1) != 0;
  }
  return {};
}

Bytes McPlc::Response3e(std::span<const std::uint8_t> request, const Outcome& outcome) {
  Bytes data = outcome.data;
  if (outcome.endCode != 0) {
    // The error information: the request's route, command and subcommand.
    data.assign(request.begin() + 2, request.begin() + 7);
    // Route bytes 2 to 6 plus bytes 11 to 14 make nine bytes, in place of any data. The request
    // must reach byte 14; both callers require 21 bytes.
    data.insert(data.end(), request.begin() + k3eCommandAt, request.begin() + k3eParametersAt);
  }
  Bytes response{k3eResponse, 0x00, request[2], request[3], request[4], request[5], request[6]};
  bytes::ByteWriter writer(response);
  // The length covers the end code and what follows: 6 for two words read, 11 for an error.
  writer.u16le(static_cast<std::uint16_t>(2 + data.size()));
  writer.u16le(outcome.endCode);
  response.insert(response.end(), data.begin(), data.end());
  return response;
}

Bytes McPlc::Response1e(std::span<const std::uint8_t> request, const Outcome& outcome) {
  Bytes response(2 + outcome.data.size());
  // The response code is the request's command with the top bit set, 01 giving 81.
  response[0] = static_cast<std::uint8_t>(request[0] | 0x80);
  // A 3E-style refusal of the shared read and write paths is the 1E "unknown" code.
  response[1] = static_cast<std::uint8_t>(outcome.endCode == k3eUnknown ? k1eUnknown : outcome.endCode);
  std::copy(outcome.data.begin(), outcome.data.end(), response.begin() + 2);
  return response;
}

// MC frames carry no check code: a garbled response has another subheader.
bool McPlc::BreakCheck(Bytes& frame) const {
  if (frame.empty()) return false;
  // D0 becomes D4, and a 1E answer's 81 becomes 85.
  frame[0] ^= 0x04;
  return true;
}

bool McPlc::ToOtherStation(Bytes& frame) const {
  // Only 3E responses carry a route. The PC number at 3 changes in its lowest bit, FF to FE, so it
  // always differs.
  if (frame.size() < 4 || frame[0] != k3eResponse) return false;
  frame[3] ^= 0x01;
  return true;
}

std::optional<Frames> McPlc::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  if (kind != kEndCodeFault) return std::nullopt;
  const Outcome outcome{static_cast<std::uint16_t>(argument), {}};
  // The size checks keep the response builders within the request. A 1E answer keeps only the low
  // byte of the end code.
  if (Is3e(request) && request.size() >= k3eDataAt) return Frames{Response3e(request, outcome)};
  if (request.size() >= k1eHead) return Frames{Response1e(request, outcome)};
  return Frames{};
}

}  // namespace nx::sim
