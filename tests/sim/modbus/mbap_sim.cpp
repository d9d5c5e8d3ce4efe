/*
 * Builds, measures and distorts Modbus TCP frames, and answers requests from a script or from a
 * slave's tables. MbapFrameLength cuts a request from the stream, an Answer or AnswerInstead makes
 * the reply PDU, and AnswerWith puts the request's own header before it. The fault hooks then edit
 * a frame in place and return false, leaving it alone, when it is shorter than the header.
 */
#include "tests/sim/modbus/mbap_sim.h"

#include <algorithm>

namespace nx::modbus::test {
namespace {

// Transaction (2 bytes), protocol (2), length (2) and unit (1); the function code follows at index
// 7.
constexpr std::size_t kHeader = 7;

void PutLength(sim::Bytes& frame, std::size_t length) {
  frame[4] = static_cast<std::uint8_t>(length >> 8);
  frame[5] = static_cast<std::uint8_t>(length);
}

}  // namespace

std::size_t MbapFrameLength(std::span<const std::uint8_t> input) {
  // The length field counts from the unit byte on, so a field of 6 makes a frame of 6 + 6 = 12
  // bytes.
  if (input.size() < kHeader) return 0;
  // A length of 0 still covers the unit byte, so that a bad header cannot stall the stream.
  const std::size_t length = 6 + std::max<std::size_t>(1, static_cast<std::size_t>((input[4] << 8) | input[5]));
  return input.size() >= length ? length : 0;
}

// The request must hold at least the seven header bytes. The transaction wraps at 16 bits: 0xFFFF
// with a delta of 1 becomes 0.
Bytes AnswerWith(const Bytes& request, const Bytes& pdu, int transactionDelta) {
  const auto transaction = static_cast<std::uint16_t>(((request[0] << 8) | request[1]) + transactionDelta);
  Bytes frame{
      static_cast<std::uint8_t>(transaction >> 8), static_cast<std::uint8_t>(transaction), 0, 0, 0, 0, request[6]};
  PutLength(frame, pdu.size() + 1);
  frame.insert(frame.end(), pdu.begin(), pdu.end());
  return frame;
}

bool MbapCodec::BreakCheck(sim::Bytes& frame) const {
  if (frame.size() < kHeader) return false;
  // A 12-byte frame has a true length of 6 and gets 7, so a receiver that trusts the field waits
  // for a 13th byte.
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

// Changes the unit alone, 255 wrapping to 0; transaction and data stay those of the real answer.
bool MbapCodec::ToOtherStation(sim::Bytes& frame) const {
  if (frame.size() < kHeader) return false;
  frame[6] = static_cast<std::uint8_t>(frame[6] + 1);
  return true;
}

std::optional<sim::Frames> MbapCodec::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  // The request must reach past its header, since the exception reply is made from its function
  // code.
  if (kind != kExceptionReply || request.size() <= kHeader) return std::nullopt;
  const Bytes pdu{static_cast<std::uint8_t>(request[kHeader] | kExceptionFlag), static_cast<std::uint8_t>(argument)};
  return sim::Frames{AnswerWith(Bytes(request.begin(), request.end()), pdu)};
}

sim::Frames MbapScriptCodec::Answer(std::span<const std::uint8_t> request) {
  return m_script(Bytes(request.begin(), request.end()));
}

sim::Frames MbapSlave::Answer(std::span<const std::uint8_t> request) {
  // A Modbus TCP request has protocol 0; others get silence, not an exception.
  if (request.size() <= kHeader || request[2] != 0 || request[3] != 0) return {};
  if (m_unit != kAnyUnit && request[6] != m_unit) return {};
  ReplyPdu reply{};
  const std::size_t length = Serve(request.subspan(kHeader), *this, reply);
  if (length == 0) return {};
  return {AnswerWith(Bytes(request.begin(), request.end()), Bytes(reply.begin(), reply.begin() + length))};
}

// Counts before serving, so the first answer already reads 1. A request that the base class then
// drops for its unit or protocol is counted too.
sim::Frames CountingMbapSlave::Answer(std::span<const std::uint8_t> request) {
  SetHolding(static_cast<std::uint16_t>(m_base + 1), static_cast<std::uint16_t>(++m_served));
  return MbapSlave::Answer(request);
}

bool CountingMbapSlave::ShiftSequence(sim::Bytes& frame, int delta) const {
  // A read reply's data bytes all 0xEE.
  if (frame.size() > 9 && frame[7] == 3) std::fill(frame.begin() + 9, frame.end(), 0xEE);
  return MbapSlave::ShiftSequence(frame, delta);
}

std::vector<sim::FaultCase> MbapFaultCases() {
  using sim::Fault;
  using sim::FaultKind;
  // Index 7 is the function code and 8 a read reply's byte count.
  const Fault garbleFunction{.kind = FaultKind::Garble, .at = 7, .value = 0x01};
  const Fault garbleCount{.kind = FaultKind::Garble, .at = 8, .value = 0x01};
  const Fault hangUp{.kind = FaultKind::HangUp};
  // The delays lie on either side of the 300 ms time-out: 100 is within it, 400 and 700 are past
  // it.
  return {
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 700}}},
      {"split", {{.kind = FaultKind::Split, .at = 4, .ms = 50}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 5}}},
      {"protocol garbled", {{.kind = FaultKind::Garble, .at = 2, .value = 0x01}}},
      {"function garbled", {garbleFunction}},
      {"byte count garbled", {garbleCount}},
      {"length wrong", {{.kind = FaultKind::BadCheck}}},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}},
      {"noise after", {{.kind = FaultKind::NoiseAfter}}},
      {"echo", {{.kind = FaultKind::Echo}}},
      {"wrong transaction", {{.kind = FaultKind::WrongSequence}}},
      {"stale answer first", {{.kind = FaultKind::StaleReply}}},
      {"answer twice", {{.kind = FaultKind::RepeatedReply}}},
      {"another unit's answer", {{.kind = FaultKind::OtherStation}}},
      {"another unit's answer first", {{.kind = FaultKind::OtherStation, .thenOwn = true}}},
      {"exception", {{.kind = FaultKind::OwnFault, .value = 4, .custom = kExceptionReply}}},
      {"hung up mid-frame", {hangUp}},
      {"hung up, then refused", {hangUp}, 1, sim::ConnectFault::Refuse},
      {"hung up, then never accepted", {hangUp}, 1, sim::ConnectFault::NeverAccept},
      {"late and split", {{.kind = FaultKind::Late, .ms = 100}, {.kind = FaultKind::Split, .ms = 20}}},
      {"any of them at random",
       {{.kind = FaultKind::Silent},
        {.kind = FaultKind::Late, .ms = 400},
        {.kind = FaultKind::ByteByByte, .ms = 2},
        garbleFunction,
        garbleCount,
        {.kind = FaultKind::NoiseBefore},
        {.kind = FaultKind::Echo},
        {.kind = FaultKind::WrongSequence},
        {.kind = FaultKind::StaleReply},
        {.kind = FaultKind::RepeatedReply},
        hangUp},
       20,
       sim::ConnectFault::None,
       true},
  };
}

}  // namespace nx::modbus::test
