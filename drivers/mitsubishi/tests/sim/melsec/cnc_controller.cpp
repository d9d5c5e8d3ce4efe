/*
 * Plays a CNC that answers binary request frames from two maps, one of words and one of bits,
 * keyed by device code and number. RequestLength finds where a frame ends, Answer records it and
 * ignores a short or wrongly marked one, Serve checks address and command, and Read or Write works
 * on the maps before Response wraps the outcome. One non-recursive mutex guards the maps, the
 * request log, the counter and the address, so a method must release it before calling another
 * that locks.
 */
#include "drivers/mitsubishi/tests/sim/melsec/cnc_controller.h"

#include "platform/bytes/byte_order.h"
#include "platform/bytes/byte_writer.h"

namespace nx::sim {
namespace {

constexpr std::uint8_t kRequestMark = 0x51;
constexpr std::uint8_t kResponseMark = 0xD1;
// The head ends with the two length bytes at 19, and that length counts what follows byte 20.
constexpr std::size_t kHead = 21;
constexpr std::size_t kLengthAt = 19;
constexpr std::size_t kCommandAt = 21;
constexpr std::size_t kTransactionAt = 23;
constexpr std::size_t kBatchDeviceAt = 27;
constexpr std::size_t kBatchHeadAt = 29;
constexpr std::size_t kBatchPointsAt = 33;
constexpr std::size_t kBatchDataAt = 35;
// The one-bit write places its device code and number elsewhere than the batch commands do, so
// Serve must know the command before it picks an offset.
constexpr std::size_t kBitDeviceAt = 31;
constexpr std::size_t kBitNumberAt = 33;
constexpr std::size_t kBitValueAt = 41;
constexpr std::size_t kBitWriteBytes = 43;
// Commands are compared as Le16 loads them: the frame bytes 04 01 give 0x0104.
constexpr std::uint16_t kBatchRead = 0x0104;
constexpr std::uint16_t kBatchWrite = 0x0114;
constexpr std::uint16_t kBitWrite = 0x0214;
constexpr std::uint32_t kMaxWords = 960;

// The bit devices: read in points of one bit.
constexpr std::uint8_t kBitCodes[] = {0x9C, 0x9D, 0x90, 0x92, 0x93, 0xA1, 0xA0, 0x91, 0x94, 0xC0, 0xC1, 0xC3, 0xC4};
constexpr std::uint8_t kWordCodes[] = {0xB5, 0xA9, 0xC2, 0xC5, 0xA8, 0xAF, 0xB4, 0xCC};

bool IsBitCode(std::uint8_t code) {
  for (const std::uint8_t c : kBitCodes) {
    if (c == code) return true;
  }
  return false;
}

bool IsKnownCode(std::uint8_t code) {
  if (IsBitCode(code)) return true;
  for (const std::uint8_t c : kWordCodes) {
    if (c == code) return true;
  }
  return false;
}

// Does no bounds check; the caller must have made sure that at + 2 bytes are there.
std::uint16_t Le16(std::span<const std::uint8_t> frame, std::size_t at) {
  return bytes::LoadUnsigned<bytes::ByteOrder::Little, std::uint16_t>(frame.data() + at);
}

}  // namespace

void CncController::SetWord(std::uint8_t code, std::uint32_t number, std::uint16_t value) {
  const std::lock_guard lock(m_mutex);
  m_words[{code, number}] = value;
}

std::uint16_t CncController::Word(std::uint8_t code, std::uint32_t number) const {
  const std::lock_guard lock(m_mutex);
  // Uses find rather than the index operator, so reading an unset word gives 0 without creating an
  // entry.
  const auto found = m_words.find({code, number});
  return found != m_words.end() ? found->second : 0;
}

void CncController::SetBit(std::uint8_t code, std::uint32_t number, bool on) {
  const std::lock_guard lock(m_mutex);
  m_bits[{code, number}] = on;
}

bool CncController::Bit(std::uint8_t code, std::uint32_t number) const {
  const std::lock_guard lock(m_mutex);
  const auto found = m_bits.find({code, number});
  return found != m_bits.end() && found->second;
}

void CncController::SetStation(std::uint8_t network, std::uint8_t station) {
  const std::lock_guard lock(m_mutex);
  m_network = network;
  m_station = station;
}

std::vector<Bytes> CncController::Requests() const {
  const std::lock_guard lock(m_mutex);
  return m_requests;
}

void CncController::CountRequestsIn(std::uint8_t code, std::uint32_t number) {
  const std::lock_guard lock(m_mutex);
  m_counter = std::pair{code, number};
}

// Gives 0 until the whole frame is there. With a length field of 14 the frame is 21 + 14 = 35
// bytes. The mark is not looked at here but in Answer.
std::size_t CncController::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.size() < kHead) return 0;
  const std::size_t length = kHead + Le16(input, kLengthAt);
  return input.size() >= length ? length : 0;
}

// Swaps the route: the request's source (bytes 13 and 14) becomes the destination, and its
// destination (9 and 10) the source. Fifteen bytes here, four fixed ones and the length again make
// a head of 21, so the command and transaction offsets hold for responses too. The request must
// reach at least past its transaction byte.
Bytes CncController::Response(std::span<const std::uint8_t> request, std::uint16_t errorCode,
                              std::span<const std::uint8_t> data) {
  Bytes out{kResponseMark, 0x01,        request[2],  0x00, 0x00, 0x11,       0x11,       0x07,
            0x00,          request[13], request[14], 0xFF, 0x03, request[9], request[10]};
  bytes::ByteWriter writer(out);
  writer.u32le(0x000000FE);
  // The 8 counts command (2), transaction and filler (2), error code (2) and the two zero bytes
  // before the data.
  writer.u16le(static_cast<std::uint16_t>(8 + data.size()));
  writer.u8(request[kCommandAt]);
  writer.u8(static_cast<std::uint8_t>(request[kCommandAt + 1] | 0x80));
  writer.u8(request[kTransactionAt]);
  writer.u8(0);
  writer.u16le(errorCode);
  writer.u16le(0);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Frames CncController::Answer(std::span<const std::uint8_t> request) {
  {
    // The block ends the lock before Serve takes the same mutex. Counting comes before serving, so
    // a read of the counter word already includes its own request.
    const std::lock_guard lock(m_mutex);
    m_requests.emplace_back(request.begin(), request.end());
    if (m_counter) ++m_words[*m_counter];
  }
  if (request.size() < kBatchDataAt || request[0] != kRequestMark) return {};
  const Outcome outcome = Serve(request);
  return {Response(request, outcome.errorCode, outcome.data)};
}

CncController::Outcome CncController::Serve(std::span<const std::uint8_t> request) {
  {
    const std::lock_guard lock(m_mutex);
    if (request[9] != m_network || request[10] != m_station) return {kUnknownError, {}};
  }
  const std::uint16_t command = Le16(request, kCommandAt);
  if (command == kBitWrite) {
    const std::uint8_t code = request[kBitDeviceAt];
    // Answer guarantees only 35 bytes, so the exact size must be checked before the value at 41 is
    // read.
    if (request.size() != kBitWriteBytes || !IsBitCode(code)) return {kUnknownError, {}};
    SetBit(code, Le16(request, kBitNumberAt), request[kBitValueAt] != 0);
    return {};
  }
  const std::uint8_t code = request[kBatchDeviceAt];
  const std::uint32_t head = Le16(request, kBatchHeadAt);
  const std::uint32_t points = Le16(request, kBatchPointsAt);
  if (!IsKnownCode(code)) return {kUnknownError, {}};
  if (command == kBatchRead) return Read(code, head, points);
  if (command == kBatchWrite) return Write(code, head, points, request.subspan(kBatchDataAt));
  return {kUnknownError, {}};
}

CncController::Outcome CncController::Read(std::uint8_t code, std::uint32_t head, std::uint32_t points) const {
  const bool bits = IsBitCode(code);
  // Bit points are rounded up to whole words: 20 points give (20 + 15) / 16 = 2 words, and all 32
  // bits are returned.
  const std::uint32_t words = bits ? (points + 15) / 16 : points;
  if (words == 0 || words > kMaxWords) return {kUnknownError, {}};
  Outcome outcome;
  bytes::ByteWriter writer(outcome.data);
  const std::lock_guard lock(m_mutex);
  for (std::uint32_t i = 0; i < words; ++i) {
    std::uint16_t word = 0;
    if (!bits) {
      const auto found = m_words.find({code, head + i});
      word = found != m_words.end() ? found->second : 0;
    } else {
      for (std::uint32_t b = 0; b < 16; ++b) {
        const auto found = m_bits.find({code, head + 16 * i + b});
        // The lowest device number goes into bit 0 of its word.
        if (found != m_bits.end() && found->second) word = static_cast<std::uint16_t>(word | 1u << b);
      }
    }
    writer.u16le(word);
  }
  return outcome;
}

CncController::Outcome CncController::Write(std::uint8_t code, std::uint32_t head, std::uint32_t points,
                                            std::span<const std::uint8_t> data) {
  const bool bits = IsBitCode(code);
  const std::uint32_t words = bits ? (points + 15) / 16 : points;
  // The exact size keeps every Le16 below inside the data; 20 bit points need 2 words, hence 4
  // bytes.
  if (points == 0 || data.size() != 2 * std::size_t{words}) return {kUnknownError, {}};
  const std::lock_guard lock(m_mutex);
  for (std::uint32_t i = 0; i < points; ++i) {
    if (bits) {
      // Point 18 comes from the word at byte 2, bit 2. The loop ends at the last point, so padding
      // bits in the last word change nothing.
      m_bits[{code, head + i}] = (Le16(data, 2 * (i / 16)) >> (i % 16) & 1) != 0;
    } else {
      m_words[{code, head + i}] = Le16(data, 2 * i);
    }
  }
  return {};
}

// The frames carry no check code: a garbled response has another mark.
bool CncController::BreakCheck(Bytes& frame) const {
  if (frame.empty()) return false;
  frame[0] ^= 0x04;
  return true;
}

bool CncController::ToOtherStation(Bytes& frame) const {
  if (frame.size() < kHead || frame[0] != kResponseMark) return false;
  // Byte 14 is the answering station, so station 2 turns into 3 while the rest of the frame stays
  // valid.
  frame[14] ^= 0x01;
  return true;
}

std::optional<Frames> CncController::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  if (request.size() < kBatchDataAt) return std::nullopt;
  if (kind == kErrorCodeFault) return Frames{Response(request, static_cast<std::uint16_t>(argument), {})};
  if (kind != kStaleInBurst) return std::nullopt;
  // Goes through Answer, so the request is recorded and a write takes effect as usual.
  Frames answer = Answer(request);
  if (answer.empty()) return answer;
  Bytes burst = answer.front();
  // Changed together with the transaction byte so that the copy looks like the preceding response;
  // the casts make 0 wrap to 255.
  burst[2] = static_cast<std::uint8_t>(burst[2] - 1);
  burst[kTransactionAt] = static_cast<std::uint8_t>(burst[kTransactionAt] - 1);
  burst.insert(burst.end(), answer.front().begin(), answer.front().end());
  return Frames{burst};
}

}  // namespace nx::sim
