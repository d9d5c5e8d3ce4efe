/*
 * Finds where Modbus TCP requests end, builds replies, and spoils finished frames in the ways a
 * fault plan asks for. A reply takes its transaction and unit from the request, and its PDU from a
 * script or from the slave's own tables. The spoiling methods change a frame in place, and return
 * false with the frame untouched when it is shorter than the header.
 */
#include "drivers/modbus/common/tests/mbap_sim.h"

#include <algorithm>

namespace nx::modbus::test {
namespace {

constexpr std::size_t kHeader = 7;

// Writes the field high byte first; the frame must already hold at least 6 bytes.
void PutLength(sim::Bytes& frame, std::size_t length) {
  frame[4] = static_cast<std::uint8_t>(length >> 8);
  frame[5] = static_cast<std::uint8_t>(length);
}

}  // namespace

// The length field counts from the unit byte, so a value of 6 means a frame of 12 bytes.
std::size_t MbapFrameLength(std::span<const std::uint8_t> input) {
  if (input.size() < kHeader) return 0;
  // A length of 0 still covers the unit byte, so that a bad header cannot stall the stream.
  const std::size_t length = 6 + std::max<std::size_t>(1, static_cast<std::size_t>((input[4] << 8) | input[5]));
  return input.size() >= length ? length : 0;
}

Bytes AnswerWith(const Bytes& request, const Bytes& pdu, int transactionDelta) {
  // The cast wraps the ID at 16 bits: 0xFFFF with a delta of 1 becomes 0.
  const auto transaction = static_cast<std::uint16_t>(((request[0] << 8) | request[1]) + transactionDelta);
  Bytes frame{
      static_cast<std::uint8_t>(transaction >> 8), static_cast<std::uint8_t>(transaction), 0, 0, 0, 0, request[6]};
  PutLength(frame, pdu.size() + 1);
  frame.insert(frame.end(), pdu.begin(), pdu.end());
  return frame;
}

bool MbapCodec::BreakCheck(sim::Bytes& frame) const {
  if (frame.size() < kHeader) return false;
  // The true value is the size less 6, so a 12-byte frame now says 7 instead of 6.
  PutLength(frame, frame.size() - 6 + 1);
  return true;
}

bool MbapCodec::ShiftSequence(sim::Bytes& frame, int delta) const {
  if (frame.size() < kHeader) return false;
  const auto transaction = static_cast<std::uint16_t>(((frame[0] << 8) | frame[1]) + delta);
  frame[0] = static_cast<std::uint8_t>(transaction >> 8);
  frame[1] = static_cast<std::uint8_t>(transaction);
  return true;
}

bool MbapCodec::ToOtherStation(sim::Bytes& frame) const {
  if (frame.size() < kHeader) return false;
  frame[6] = static_cast<std::uint8_t>(frame[6] + 1);
  return true;
}

std::optional<sim::Frames> MbapCodec::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  if (kind != kExceptionReply || request.size() <= kHeader) return std::nullopt;
  // A read with function 3 and argument 2 is answered with 0x83, 0x02.
  const Bytes pdu{static_cast<std::uint8_t>(request[kHeader] | kExceptionFlag), static_cast<std::uint8_t>(argument)};
  return sim::Frames{AnswerWith(Bytes(request.begin(), request.end()), pdu)};
}

sim::Frames MbapScriptCodec::Answer(std::span<const std::uint8_t> request) {
  return m_script(Bytes(request.begin(), request.end()));
}

sim::Frames MbapSlave::Answer(std::span<const std::uint8_t> request) {
  // A request without a PDU, with a protocol other than 0 or for another unit gets no answer.
  if (request.size() <= kHeader || request[2] != 0 || request[3] != 0) return {};
  if (m_unit != kAnyUnit && request[6] != m_unit) return {};
  ReplyPdu reply{};
  // The slave is itself the data map, so Serve reads and writes its tables.
  const std::size_t length = Serve(request.subspan(kHeader), *this, reply);
  if (length == 0) return {};
  return {AnswerWith(Bytes(request.begin(), request.end()), Bytes(reply.begin(), reply.begin() + length))};
}

}  // namespace nx::modbus::test
