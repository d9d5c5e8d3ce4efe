// The RTU assembler of a serial master waiting for one reply: it follows the line as the
// request left it (the request's echo, leading bytes, optionally a Modbus TCP header in place
// of the CRC, the unit and the PDU sized by a PduSizer, the CRC, trailing bytes) and hands
// over the reply as sized, whatever its CRC, for the master to check; it never searches the
// stream for another frame. After a reply the master restarts the wait, drains the bytes the
// port still announces, or stops listening.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/protocols/modbus/mbap_framing.h"
#include "drivers/protocols/modbus/pdu_length.h"

namespace nx::modbus {

// What stands around a reply on a serial line.
struct SerialReplyLine {
  std::size_t echoBytes = 0;      // the request as the line echoes it, skipped once before the reply
  std::size_t leadingBytes = 0;   // skipped before each reply
  std::size_t trailingBytes = 0;  // skipped after each reply
  bool mbapHead = false;          // a Modbus TCP header before the unit, and no CRC after the PDU
};

class RtuReplyAssembler {
 public:
  enum class Result : std::uint8_t { Pending, Reply, Drained };

  RtuReplyAssembler() : m_sizer(PduSizer::ForRequests()) {}

  // Waits for the reply to a request just sent.
  void Expect(const PduSizer& sizer, const SerialReplyLine& line);
  // Waits for another reply to the same request (the echo is not skipped again).
  void Restart();
  // Ignores bytes until one comes with none pending behind it.
  void Drain();
  // Ignores every byte.
  void Stop() { m_state = State::Idle; }

  // One received byte and the count of bytes the port holds behind it. Reply: Frame() and
  // ReceivedCrc() hold the reply until the next Expect or Restart; the assembler ignores
  // bytes until then. Drained: the announced bytes have come.
  Result Feed(std::uint8_t byte, std::size_t pending);

  // The reply: the Modbus TCP header when the line has one, the unit, the PDU.
  std::span<const std::uint8_t> Frame() const { return {m_bytes.data(), m_length}; }
  // The CRC that followed the reply (RTU; 0 after a Modbus TCP header).
  std::uint16_t ReceivedCrc() const { return m_crc; }

  bool Listening() const { return m_state != State::Idle; }
  bool Draining() const { return m_state == State::Drain; }

 private:
  enum class State : std::uint8_t { Idle, Echo, Leading, Frame, CrcLow, CrcHigh, Trailing, Drain };

  // The longest reply kept: header, unit, function code, byte count and 255 data bytes.
  static constexpr std::size_t kCapacity = kMbapHeaderLength + 2 + 255;

  Result FrameByte(std::uint8_t byte);
  Result AfterFrame();
  Result Skip(std::size_t count, State next);

  PduSizer m_sizer;
  SerialReplyLine m_line;
  State m_state = State::Idle;
  std::size_t m_seen = 0;  // bytes skipped in the current echo, leading or trailing run
  std::array<std::uint8_t, kCapacity> m_bytes{};
  std::size_t m_length = 0;
  std::size_t m_frameLength = 0;  // 0 until the PDU's length is known
  std::uint16_t m_crc = 0;
};

}  // namespace nx::modbus
