/*
 * Plays the PLC's end of an AS511 link over an in-memory image of the areas and data blocks.
 * RequestLength cuts the incoming bytes into requests by the current handshake state, and Answer
 * takes one such request, replies and moves the state on. Carry does the job itself once its
 * payload is in. Test code sets up and inspects the same memory through the area and block
 * accessors. One mutex guards memory, state and settings: the public entry points take it, while
 * StartWord, Carry and the memory helpers rely on their caller holding it.
 */
#include "drivers/siemens/tests/sim/s5/as511_port.h"

#include <algorithm>

#include "drivers/protocols/common/byte_stuffing.h"
#include "drivers/protocols/s5/as511_link.h"

namespace nx::sim {
namespace {

namespace link = protocols::as511;

// The start words the configuration reports, in units (x 16 with 4-byte addresses).
constexpr std::uint16_t kAreaStarts[] = {0x0100, 0x0200, 0x0300, 0x0400, 0x0600};
// Block n starts at unit 0x2000 + n * 0x200, so block 3 starts at 0x2600.
constexpr std::uint16_t kFirstBlockStart = 0x2000;
constexpr std::uint16_t kBlockSpan = 0x200;
constexpr std::size_t kBlockListEntries = 255;

// Up to an undoubled DLE EOT.
std::size_t BufferLength(std::span<const std::uint8_t> input) {
  for (std::size_t i = 0; i + 1 < input.size(); ++i) {
    if (input[i] != link::kDle) continue;
    if (input[i + 1] == link::kEot) return i + 2;
    // Skips the byte after a DLE along with it, so the second half of a doubled DLE is not read as
    // the start of an end mark: DLE DLE EOT does not end the buffer.
    ++i;
  }
  // No end mark yet, so no length can be given until more input arrives.
  return 0;
}

}  // namespace

As511Port::As511Port(Options options) : m_options(options) {
  // The + 1 leaves room for the whole span of the last data block, as blocks are placed by number
  // and number 0 takes up a span too.
  const std::uint32_t units =
      (std::uint32_t{kFirstBlockStart} + (kLastDataBlock + 1) * kBlockSpan) * (options.extended ? 16 : 1);
  m_memory.assign(units * (options.wordAddressed ? 2 : 1), 0);
}

// Takes effect with the next configuration job; start words that no longer fit the length are left
// out.
void As511Port::SetConfigurationLength(std::size_t length) {
  const std::lock_guard lock(m_mutex);
  m_configurationLength = length;
}

// Only the block's start word turns to 0, as for a block number out of range; its bytes stay in
// memory.
void As511Port::RemoveBlock(std::uint8_t block) {
  const std::lock_guard lock(m_mutex);
  m_removed[block] = true;
}

// After this call each memory read job adds 1 to the given word, whatever address the job asks
// for.
void As511Port::CountReadsAt(std::uint8_t block, std::uint16_t number) {
  const std::lock_guard lock(m_mutex);
  m_countReads = true;
  m_countBlock = block;
  m_countNumber = number;
}

std::uint16_t As511Port::StartWord(Area area, std::uint8_t block) const {
  // The enum's value is the index, so the order of the areas must match kAreaStarts.
  if (area != Area::DataBlock) return kAreaStarts[static_cast<std::size_t>(area)];
  if (block == 0 || block > kLastDataBlock || m_removed[block]) return 0;
  return static_cast<std::uint16_t>(kFirstBlockStart + block * kBlockSpan);
}

std::uint32_t As511Port::StartOf(Area area, std::uint8_t block) const {
  const std::lock_guard lock(m_mutex);
  // With extended addresses a start word counts steps of 16: block 1's 0x2200 becomes address
  // 0x22000.
  return std::uint32_t{StartWord(area, block)} * (m_options.extended ? 16 : 1);
}

std::size_t As511Port::ByteAt(std::uint32_t unit) const {
  return std::size_t{unit} * (m_options.wordAddressed ? 2 : 1);
}

// Words are stored high byte first: 0x1234 becomes 0x12, 0x34. The at() calls throw for a place
// outside the memory.
void As511Port::PutWord(std::size_t at, std::uint16_t value) {
  m_memory.at(at) = static_cast<std::uint8_t>(value >> 8);
  m_memory.at(at + 1) = static_cast<std::uint8_t>(value);
}

std::uint16_t As511Port::WordAtByte(std::size_t at) const {
  return static_cast<std::uint16_t>(m_memory.at(at) << 8 | m_memory.at(at + 1));
}

// A byte of the input, output and flag areas is a word's low byte in word-addressed memory.
void As511Port::SetByte(Area area, std::uint16_t number, std::uint8_t value) {
  // StartOf locks the mutex itself and has released it before the lock below; called under that
  // lock, it would take the mutex twice on one thread.
  const std::uint32_t unit = StartOf(area) + number;
  const std::lock_guard lock(m_mutex);
  if (m_options.wordAddressed) {
    // Writes the whole word, which sets its high byte to 0.
    PutWord(ByteAt(unit), value);
  } else {
    m_memory.at(ByteAt(unit)) = value;
  }
}

std::uint8_t As511Port::Byte(Area area, std::uint16_t number) const {
  const std::uint32_t unit = StartOf(area) + number;
  const std::lock_guard lock(m_mutex);
  return m_memory.at(ByteAt(unit) + (m_options.wordAddressed ? 1 : 0));
}

void As511Port::SetWord(Area area, std::uint8_t block, std::uint16_t number, std::uint16_t value) {
  // The number counts words: word 3 lies 3 units on in word-addressed memory and 6 in
  // byte-addressed memory.
  const std::uint32_t unit = StartOf(area, block) + number * (m_options.wordAddressed ? 1U : 2U);
  const std::lock_guard lock(m_mutex);
  PutWord(ByteAt(unit), value);
}

std::uint16_t As511Port::Word(Area area, std::uint8_t block, std::uint16_t number) const {
  const std::uint32_t unit = StartOf(area, block) + number * (m_options.wordAddressed ? 1U : 2U);
  const std::lock_guard lock(m_mutex);
  return WordAtByte(ByteAt(unit));
}

std::vector<As511Port::Job> As511Port::Jobs() const {
  const std::lock_guard lock(m_mutex);
  return m_jobs;
}

std::size_t As511Port::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.empty()) return 0;
  const std::lock_guard lock(m_mutex);
  // A partner that gave up starts again with STX.
  if (input[0] == link::kStx || m_state == State::Idle || m_state == State::JobCode) return 1;
  if (m_state == State::Buffer) return BufferLength(input);
  // The other states expect the two bytes DLE ACK, so a single byte has to wait for its partner.
  return input.size() >= 2 ? 2 : 0;
}

// Expects a request as RequestLength cut it, so not an empty one. A step that fits the state
// returns from its case; a `break` leads to the end, where the port goes back to Idle without an
// answer.
Frames As511Port::Answer(std::span<const std::uint8_t> request) {
  const std::lock_guard lock(m_mutex);
  const auto dleAck = Bytes(std::begin(link::kDleAck), std::end(link::kDleAck));
  const bool acknowledged = request.size() == 2 && request[0] == link::kDle && request[1] == link::kAck;
  const Bytes end{link::kDc2, link::kDle, link::kEtx};
  if (request.size() == 1 && request[0] == link::kStx) {
    m_state = State::JobCode;
    return {dleAck};
  }
  switch (m_state) {
    case State::Idle:
      return {};
    case State::JobCode:
      m_code = request[0];
      m_state = State::ReadyAck;
      return {{link::kStx}};
    case State::ReadyAck:
      if (!acknowledged) break;
      m_state = State::Buffer;
      return {{link::kSyn, link::kEtx}};
    case State::Buffer: {
      // The buffer comes with the DLE ACK for the previous answer in front and DLE EOT behind,
      // hence the minimum of 4: a 10-byte request holds 6 payload bytes, markers still doubled.
      if (request.size() < 4 || request[0] != link::kDle || request[1] != link::kAck) break;
      const auto payload = protocols::UndoubleMarkers(request.subspan(2, request.size() - 4));
      if (!payload) break;
      m_jobs.push_back({m_code, *payload});
      // The job is carried out here, before the reply is fetched, so a write stays in memory even
      // if the partner then breaks off.
      m_reply = Carry(m_code, *payload);
      m_state = State::ReplyStartAck;
      return {{link::kDle, link::kAck, link::kStx}};
    }
    case State::ReplyStartAck: {
      if (!acknowledged) break;
      // A write has no data to send and goes straight to the closing sequence; other jobs pass
      // through DataAck and EndStartAck first.
      if (m_code == link::kWriteMemory) {
        m_state = State::FinalAck;
        return {end};
      }
      // Doubling comes before the end mark is added, so that the closing DLE stays single and can
      // be told from data.
      Bytes data = protocols::DoubleMarkers(m_reply);
      data.insert(data.end(), {link::kDle, link::kEtx});
      m_state = State::DataAck;
      return {data};
    }
    case State::DataAck:
      if (!acknowledged) break;
      m_state = State::EndStartAck;
      return {{link::kStx}};
    case State::EndStartAck:
      if (!acknowledged) break;
      m_state = State::FinalAck;
      return {end};
    // Whatever arrives now ends the job, acknowledgement or not.
    case State::FinalAck:
      break;
  }
  m_state = State::Idle;
  return {};
}

// A read's data is the one answer longer than DC2 DLE ETX that ends with DLE ETX.
bool As511Port::ApplyOwnFault(int kind, int, std::span<const std::uint8_t>, Bytes& frame) const {
  const bool data = frame.size() > 3 && frame[frame.size() - 2] == link::kDle && frame.back() == link::kEtx;
  if (kind != kShortDataFault || !data) return false;
  // Takes out the byte just before DLE ETX, so the frame still ends as usual but is one byte
  // short.
  frame.erase(frame.end() - 3);
  return true;
}

Bytes As511Port::Carry(std::uint8_t code, std::span<const std::uint8_t> payload) {
  Bytes out;
  switch (code) {
    case link::kReadConfiguration:
      out.assign(m_configurationLength, 0);
      for (std::size_t i = 0; i < 5; ++i) {
        const std::size_t at = link::kFirstStartWord + 2 * i;
        // A start word is written only if both its bytes fit the configured length.
        if (at + 1 >= out.size()) break;
        out[at] = static_cast<std::uint8_t>(kAreaStarts[i] >> 8);
        out[at + 1] = static_cast<std::uint8_t>(kAreaStarts[i]);
      }
      return out;
    case link::kReadBlockList:
      out.assign(link::kFirstBlockWord, 0);
      // Block n's word lies 2 * (n - 1) bytes after the first, and a missing block keeps its place
      // with 0. The counter is wider than a byte because a byte could never exceed 255 and end the
      // loop.
      for (std::size_t n = 1; n <= kBlockListEntries; ++n) {
        const std::uint16_t start = StartWord(Area::DataBlock, static_cast<std::uint8_t>(n));
        out.insert(out.end(), {static_cast<std::uint8_t>(start >> 8), static_cast<std::uint8_t>(start)});
      }
      return out;
    case link::kReadMemory:
      return ReadMemory(payload);
    case link::kWriteMemory:
      WriteMemory(payload);
      return out;
    default:
      return out;
  }
}

std::uint32_t As511Port::AddressAt(std::span<const std::uint8_t> payload, std::size_t at) const {
  std::uint32_t address = 0;
  // High byte first; a payload that ends early gives the number formed by the bytes it has.
  for (std::size_t i = 0; i < AddressBytes() && at + i < payload.size(); ++i) address = address << 8 | payload[at + i];
  return address;
}

Bytes As511Port::ReadMemory(std::span<const std::uint8_t> payload) {
  if (m_countReads) {
    const std::uint32_t unit = std::uint32_t{StartWord(Area::DataBlock, m_countBlock)} * (m_options.extended ? 16 : 1) +
                               m_countNumber * (m_options.wordAddressed ? 1U : 2U);
    const std::size_t at = ByteAt(unit);
    // Counted before the data is copied, so a read of this very word returns the new count.
    PutWord(at, static_cast<std::uint16_t>(WordAtByte(at) + 1));
  }
  // The data follows a header of zeros, which is the whole reply when the range is reversed.
  Bytes out(m_options.extended ? 9 : 5, 0);
  const std::uint32_t start = AddressAt(payload, 0);
  const std::uint32_t last = AddressAt(payload, AddressBytes());
  if (last < start) return out;
  const std::size_t from = ByteAt(start);
  // The last address is included: 0x100 to 0x103 gives 4 bytes, or 8 in word-addressed memory. The
  // end is cut to the size of the memory.
  const std::size_t to = std::min(ByteAt(last + 1), m_memory.size());
  if (from < to)
    out.insert(out.end(), m_memory.begin() + static_cast<std::ptrdiff_t>(from),
               m_memory.begin() + static_cast<std::ptrdiff_t>(to));
  return out;
}

void As511Port::WriteMemory(std::span<const std::uint8_t> payload) {
  // With extended addresses the data starts after two address fields, of which only the first is
  // used here.
  const std::size_t header = AddressBytes() * (m_options.extended ? 2 : 1);
  if (payload.size() <= header) return;
  const std::size_t at = ByteAt(AddressAt(payload, 0));
  // Data that would run past the end of the memory is dropped.
  for (std::size_t i = header; i < payload.size() && at + i - header < m_memory.size(); ++i) {
    m_memory[at + i - header] = payload[i];
  }
}

}  // namespace nx::sim
