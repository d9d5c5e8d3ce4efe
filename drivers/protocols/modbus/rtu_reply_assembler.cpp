#include "drivers/protocols/modbus/rtu_reply_assembler.h"

#include <algorithm>

namespace nx::modbus {
namespace {

constexpr std::size_t kUnitLength = 1;
// The MBAP header's bytes before the unit.
constexpr std::size_t kMbapHeadBeforeUnit = kMbapHeaderLength - kUnitLength;

}  // namespace

void RtuReplyAssembler::Expect(const PduSizer& sizer, const SerialReplyLine& line) {
  m_sizer = sizer;
  m_line = line;
  Restart();
  if (m_line.echoBytes > 0) m_state = State::Echo;
}

void RtuReplyAssembler::Restart() {
  m_length = 0;
  m_frameLength = 0;
  m_crc = 0;
  m_seen = 0;
  m_state = m_line.leadingBytes > 0 ? State::Leading : State::Frame;
}

void RtuReplyAssembler::Drain() { m_state = State::Drain; }

RtuReplyAssembler::Result RtuReplyAssembler::Feed(std::uint8_t byte, std::size_t pending) {
  switch (m_state) {
    case State::Idle:
      return Result::Pending;
    case State::Echo:
      return Skip(m_line.echoBytes, m_line.leadingBytes > 0 ? State::Leading : State::Frame);
    case State::Leading:
      return Skip(m_line.leadingBytes, State::Frame);
    case State::Frame:
      return FrameByte(byte);
    case State::CrcLow:
      m_crc = byte;
      m_state = State::CrcHigh;
      return Result::Pending;
    case State::CrcHigh:
      m_crc = static_cast<std::uint16_t>(m_crc | byte << 8);
      return AfterFrame();
    case State::Trailing:
      if (++m_seen < m_line.trailingBytes) return Result::Pending;
      m_state = State::Idle;
      return Result::Reply;
    case State::Drain:
      if (pending > 0) return Result::Pending;
      m_state = State::Idle;
      return Result::Drained;
  }
  return Result::Pending;
}

RtuReplyAssembler::Result RtuReplyAssembler::Skip(std::size_t count, State next) {
  if (++m_seen >= count) {
    m_seen = 0;
    m_state = next;
  }
  return Result::Pending;
}

RtuReplyAssembler::Result RtuReplyAssembler::FrameByte(std::uint8_t byte) {
  m_bytes[m_length++] = byte;
  const std::size_t head = (m_line.mbapHead ? kMbapHeadBeforeUnit : 0) + kUnitLength;
  if (m_frameLength == 0 && m_length > head) {
    const PduLength pdu = m_sizer.Measure(std::span<const std::uint8_t>(m_bytes.data() + head, m_length - head));
    if (pdu.known) m_frameLength = head + pdu.bytes;
  }
  // A reply longer than any Modbus reply (only a vendor table's skipped bytes make one) is
  // handed over as it stands: its check fails.
  const std::size_t end = m_frameLength != 0 ? std::min(m_frameLength, m_bytes.size()) : m_bytes.size();
  if (m_length < end) return Result::Pending;
  if (m_line.mbapHead) return AfterFrame();
  m_state = State::CrcLow;
  return Result::Pending;
}

RtuReplyAssembler::Result RtuReplyAssembler::AfterFrame() {
  if (m_line.trailingBytes > 0) {
    m_seen = 0;
    m_state = State::Trailing;
    return Result::Pending;
  }
  m_state = State::Idle;
  return Result::Reply;
}

}  // namespace nx::modbus
