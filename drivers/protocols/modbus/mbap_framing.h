// Modbus over TCP and UDP: the MBAP header (transaction identifier, protocol identifier 0, length
// of unit and PDU, unit) before the PDU, all fields high byte first. The stream assembler checks
// the protocol identifier and the length field before it waits for the body, and drops a byte
// to resynchronise when either is wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "drivers/protocols/modbus/frame_assembler.h"
#include "drivers/protocols/modbus/framing.h"

namespace nx::modbus {

inline constexpr std::size_t kMbapHeaderLength = 7;
inline constexpr std::size_t kMbapMaxAduLength = kMbapHeaderLength + kMaxPduLength;
inline constexpr std::uint16_t kMbapProtocolId = 0;
// The length field counts the unit and the PDU: 2 (unit and function code) to 254.
inline constexpr std::uint16_t kMbapMinLengthField = 2;
inline constexpr std::uint16_t kMbapMaxLengthField = 1 + kMaxPduLength;

extern const Framing kMbapFraming;

// The header's fields as they came, unchecked.
struct MbapHeader {
  std::uint16_t transaction = 0;
  std::uint16_t protocol = 0;
  std::uint16_t length = 0;  // counts the unit and the PDU
  std::uint8_t unit = 0;

  // PDU bytes the header declares (the length field less the unit); 0 when it declares none.
  std::size_t PduLength() const { return length > 0 ? length - 1u : 0u; }
};

// The one reader of MBAP headers: the first kMbapHeaderLength bytes of `adu`; nothing when
// fewer are there.
std::optional<MbapHeader> ReadMbapHeader(std::span<const std::uint8_t> adu);

class MbapAssembler {
 public:
  // Adds one byte of the stream. FrameReady: Frame() holds a whole ADU with a good header until
  // the next Feed or Reset.
  FeedResult Feed(std::uint8_t byte);
  std::span<const std::uint8_t> Frame() const { return m_buffer.Frame(); }
  void Reset() { m_buffer.Reset(); }

  std::uint32_t Frames() const { return m_buffer.Frames(); }
  std::uint32_t Drops(Cause cause) const { return m_buffer.Drops(cause); }

 private:
  FrameAssembler m_buffer;
};

}  // namespace nx::modbus
