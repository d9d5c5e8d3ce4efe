// Modbus RTU: unit, PDU, CRC-16 (low byte first). Frames have no length field, so the assembler
// sizes each one from its function code (PduSizer) and resynchronises on a bad CRC or a claimed
// length beyond the maximum by dropping a byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/protocols/modbus/frame_assembler.h"
#include "drivers/protocols/modbus/framing.h"
#include "drivers/protocols/modbus/pdu_length.h"

namespace nx::modbus {

inline constexpr std::size_t kRtuMaxAduLength = 256;

// CRC-16/MODBUS: reflected polynomial 0xA001, initial value 0xFFFF, table-driven.
std::uint16_t Crc16(std::span<const std::uint8_t> bytes);

extern const Framing kRtuFraming;

class RtuAssembler {
 public:
  explicit RtuAssembler(const PduSizer& sizer) : m_sizer(sizer) {}

  // Starts over for the next transaction, sizing frames with `sizer`.
  void Expect(const PduSizer& sizer) {
    m_sizer = sizer;
    m_buffer.Reset();
  }

  FeedResult Feed(std::uint8_t byte);
  // The whole ADU (unit to CRC) after Feed returned FrameReady; its CRC is good.
  std::span<const std::uint8_t> Frame() const { return m_buffer.Frame(); }

  std::uint32_t Frames() const { return m_buffer.Frames(); }
  std::uint32_t Drops(Cause cause) const { return m_buffer.Drops(cause); }

 private:
  Probe ProbeFrame(std::span<const std::uint8_t> buffered) const;

  PduSizer m_sizer;
  FrameAssembler m_buffer;
};

}  // namespace nx::modbus
