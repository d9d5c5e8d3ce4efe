/*
 * Simulates one DirectNET station as a state machine driven by the frames it hears. An enquiry
 * opens the exchange, a header then chooses a read or a write, and the data block, ACK and EOT
 * close it; m_state decides which frame is accepted next. RequestLength cuts the incoming bytes
 * into frames, Addressed tells whether a frame concerns this station, and Answer acts on it. The
 * memory, state and header log are shared with the test and guarded by m_mutex.
 */
#include "drivers/adkoyo/tests/sim/koyo/directnet_station.h"

namespace nx::sim {
namespace {

constexpr std::uint8_t kSoh = 0x01, kStx = 0x02, kEtx = 0x03, kEot = 0x04, kEnq = 0x05, kAck = 0x06, kNak = 0x15,
                       kEtb = 0x17;
constexpr std::size_t kHeaderLength = 17;

// Only upper-case digits count; 'a' to 'f' give -1 and so make a header invalid.
int Hex(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two hex digits at `at`; -1 when they are none.
int HexByte(std::span<const std::uint8_t> frame, std::size_t at) {
  // Reads two bytes without a length check, so the caller must have made sure that `at` + 1 is
  // inside the frame.
  const int high = Hex(frame[at]);
  const int low = Hex(frame[at + 1]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

std::uint8_t Xor(std::span<const std::uint8_t> bytes) {
  std::uint8_t check = 0;
  for (const std::uint8_t b : bytes) check ^= b;
  return check;
}

}  // namespace

DirectNetStation::DirectNetStation(int station) : m_station(station), m_words(65536), m_bytes(65536) {}

void DirectNetStation::SetWord(std::uint16_t address, std::uint16_t value) {
  const std::lock_guard lock(m_mutex);
  m_words[address] = value;
}

std::uint16_t DirectNetStation::Word(std::uint16_t address) const {
  const std::lock_guard lock(m_mutex);
  return m_words[address];
}

void DirectNetStation::SetByte(std::uint16_t address, std::uint8_t value) {
  const std::lock_guard lock(m_mutex);
  m_bytes[address] = value;
}

std::uint8_t DirectNetStation::Byte(std::uint16_t address) const {
  const std::lock_guard lock(m_mutex);
  return m_bytes[address];
}

// From now on each read stores a rising count in this word, so a test can tell one read's data
// from the next.
void DirectNetStation::CountReadsAt(std::uint16_t address) {
  const std::lock_guard lock(m_mutex);
  m_counter = address;
}

std::vector<DirectNetStation::Header> DirectNetStation::Headers() const {
  const std::lock_guard lock(m_mutex);
  return m_headers;
}

// Returns 0 until a whole frame has arrived. An enquiry is 3 bytes, a header 17, and a data block
// the announced bytes plus STX, ETX and check: 0 blocks and a rest of 0x40 give 64 + 3 = 67. Any
// other byte is a frame of its own.
std::size_t DirectNetStation::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.empty()) return 0;
  std::size_t length = 1;
  if (input[0] == 'N') length = 3;
  const std::lock_guard lock(m_mutex);
  if (input[0] == kSoh) {
    length = kHeaderLength;
    // Every station on the line hears the header, and so where the data block after it ends.
    if (input.size() >= length) {
      const int blocks = HexByte(input, 9), rest = HexByte(input, 11);
      if (blocks >= 0 && rest >= 0) m_lineBytes = static_cast<std::size_t>(blocks * 256 + rest);
    }
  }
  if (input[0] == kStx) length = m_lineBytes + 3;
  return input.size() >= length ? length : 0;
}

bool DirectNetStation::Addressed(std::span<const std::uint8_t> request) const {
  if (request.size() == 3 && request[0] == 'N') return request[1] == m_station + 0x20;
  if (request.size() == kHeaderLength && request[0] == kSoh) return HexByte(request, 1) == m_station;
  // Data blocks, ACK and EOT carry no station number, so they belong to the station that has an
  // exchange open.
  const std::lock_guard lock(m_mutex);
  return m_state != State::Idle;
}

std::optional<DirectNetStation::Header> DirectNetStation::ParseHeader(std::span<const std::uint8_t> frame) const {
  if (frame.size() != kHeaderLength || frame[0] != kSoh || frame[15] != kEtb) return std::nullopt;
  // The check covers the 14 bytes between SOH and ETB.
  if (frame[16] != Xor(frame.subspan(1, 14))) return std::nullopt;
  const int fields[] = {HexByte(frame, 1), HexByte(frame, 5),  HexByte(frame, 7),
                        HexByte(frame, 9), HexByte(frame, 11), HexByte(frame, 13)};
  for (const int field : fields) {
    if (field < 0) return std::nullopt;
  }
  if (fields[0] != m_station || (frame[3] != '0' && frame[3] != '8')) return std::nullopt;
  const std::size_t bytes = static_cast<std::size_t>(fields[3]) * 256 + static_cast<std::size_t>(fields[4]);
  // A header may ask for 1 to 256 bytes; 256 is sent as 1 block and a rest of 0.
  if (bytes == 0 || bytes > 256) return std::nullopt;
  return Header{.write = frame[3] == '8',
                .memoryType = static_cast<char>(frame[4]),
                .address = static_cast<std::uint16_t>(fields[1] << 8 | fields[2]),
                .bytes = bytes};
}

// Takes no lock, and neither does WriteData: Answer calls both with m_mutex held.
Bytes DirectNetStation::ReadData(const Header& header) {
  // Stored before the data is gathered, so a read that covers this word returns its own count.
  if (m_counter) m_words[*m_counter] = ++m_reads;
  Bytes data;
  for (std::size_t i = 0; i < header.bytes; ++i) {
    // Memory type '3' has one byte at each address; the others have two bytes to a word, low byte
    // first, so 0x1234 goes out as 0x34, 0x12.
    const auto at = static_cast<std::uint16_t>(header.address + (header.memoryType == '3' ? i : i / 2));
    data.push_back(header.memoryType == '3' ? m_bytes[at]
                                            : static_cast<std::uint8_t>(m_words[at] >> (i % 2 == 0 ? 0 : 8)));
  }
  Bytes block{kStx};
  block.insert(block.end(), data.begin(), data.end());
  block.push_back(kEtx);
  block.push_back(Xor(data));
  return block;
}

void DirectNetStation::WriteData(const Header& header, std::span<const std::uint8_t> data) {
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (header.memoryType == '3') {
      m_bytes[static_cast<std::uint16_t>(header.address + i)] = data[i];
      continue;
    }
    std::uint16_t& word = m_words[static_cast<std::uint16_t>(header.address + i / 2)];
    // Only half of the word is replaced each time, so an odd number of bytes leaves the high byte
    // of the last word as it was.
    word = i % 2 == 0 ? static_cast<std::uint16_t>((word & 0xFF00) | data[i])
                      : static_cast<std::uint16_t>((word & 0x00FF) | data[i] << 8);
  }
}

Frames DirectNetStation::Answer(std::span<const std::uint8_t> request) {
  const std::lock_guard lock(m_mutex);
  if (request.size() == 3 && request[0] == 'N' && request[2] == kEnq) {
    if (request[1] != m_station + 0x20) return {};
    // An enquiry is taken in any state and starts over, which lets a master retry after a broken
    // exchange.
    m_state = State::Enquired;
    return {{kAck}};
  }
  if (!request.empty() && request[0] == kSoh) {
    if (m_state != State::Enquired) return {};
    const auto header = ParseHeader(request);
    // The state stays Enquired after this NAK, so the header can be sent again without a new
    // enquiry. Only accepted headers are logged.
    if (!header) return {{kNak}};
    m_headers.push_back(*header);
    m_header = *header;
    if (header->write) {
      m_state = State::AwaitingData;
      return {{kAck}};
    }
    m_state = State::ReadSent;
    // Two frames answer a read header: the ACK and, right after it, the data block.
    return {{kAck}, ReadData(*header)};
  }
  if (!request.empty() && request[0] == kStx && m_state == State::AwaitingData) {
    const std::size_t n = m_header.bytes;
    if (request.size() != n + 3 || request[n + 1] != kEtx || request[n + 2] != Xor(request.subspan(1, n))) {
      // A bad block stores nothing and ends the exchange, so the master must begin again with an
      // enquiry.
      m_state = State::Idle;
      return {{kNak}};
    }
    WriteData(m_header, request.subspan(1, n));
    m_state = State::AwaitingEot;
    return {{kAck}};
  }
  if (request.size() == 1 && request[0] == kAck && m_state == State::ReadSent) {
    m_state = State::AwaitingEot;
    return {{kEot}};
  }
  if (request.size() == 1 && request[0] == kEot) m_state = State::Idle;
  return {};
}

// A data block's check is the XOR of its data.
void DirectNetStation::FixCheck(Bytes& frame) const {
  if (frame.size() >= 3 && frame[0] == kStx) frame.back() = Xor(std::span(frame).subspan(1, frame.size() - 3));
}

std::optional<Frames> DirectNetStation::AnswerInstead(int kind, int, std::span<const std::uint8_t> request) {
  // Only headers and data blocks are refused this way; nullopt leaves other frames to the normal
  // Answer. A refused header is not logged and a refused block not stored.
  if (kind != kNakFault || request.empty() || (request[0] != kSoh && request[0] != kStx)) return std::nullopt;
  const std::lock_guard lock(m_mutex);
  m_state = State::Idle;
  return Frames{{kNak}};
}

bool DirectNetStation::ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t>, Bytes& frame) const {
  if (kind != kTerminatorFault || frame.size() < 3 || frame[0] != kStx) return false;
  // Replaces the ETX before the check byte. The check covers only the data and so still matches,
  // leaving the terminator as the sole error.
  frame[frame.size() - 2] = static_cast<std::uint8_t>(argument);
  return true;
}

}  // namespace nx::sim
