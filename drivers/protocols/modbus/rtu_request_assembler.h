// The RTU assembler of a serial slave: it follows a request byte by byte as the master sends it
// (unit, function, four field bytes, for functions 15 and 16 a byte count and that many data
// bytes, for a 32-bit single-register write two more value bytes, then the CRC) and hands it
// over whole, its CRC checked. A byte that cannot start a request for a unit this slave serves
// is dropped, and the next byte is looked at as a unit again.
//
// The buffer holds the longest request the format allows (a byte count of 255), so no request
// can overrun it. Every decision is taken on the bytes alone, never on how the port happened to
// deliver them: a broadcast single-register write whose start lies where some served unit keeps
// 32-bit values is 16-bit when its CRC closes after the 16-bit value, else 32-bit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nx::modbus {

// The broadcast unit: every slave on the line applies the request and none answers.
inline constexpr std::uint8_t kBroadcastUnit = 0;

// What the slave behind the assembler serves.
class SlaveUnits {
 public:
  enum class ValueWidth : std::uint8_t { Narrow, Wide, Either };

  virtual ~SlaveUnits() = default;
  // Whether a request to this unit (not the broadcast unit) is for this slave.
  virtual bool Serves(std::uint8_t unit) const = 0;
  // Whether a single-register write to `unit` (kBroadcastUnit for all) at `start` carries a
  // 16-bit value, a 32-bit one, or (broadcast only) either.
  virtual ValueWidth SingleWriteWidth(std::uint8_t unit, std::uint16_t start) const = 0;
};

class RtuRequestAssembler {
 public:
  enum class Result : std::uint8_t {
    Pending,  // more bytes are awaited (or the byte was dropped)
    Request,  // Frame() holds a whole request with a good CRC
    BadCrc,   // Frame() holds a whole request whose CRC is wrong
  };

  // The longest request kept without its CRC: unit, function, four field bytes, byte count and
  // 255 data bytes.
  static constexpr std::size_t kCapacity = 1 + 1 + 4 + 1 + 255;

  explicit RtuRequestAssembler(const SlaveUnits& units) : m_units(units) {}

  // One received byte.
  Result Feed(std::uint8_t byte);
  // Forgets a partial request (a gap between bytes longer than allowed).
  void Reset();
  // Waiting within a request (after its unit byte).
  bool Assembling() const { return m_length > 0; }

  // The request after Feed returned Request or BadCrc: unit and PDU, without the CRC; valid
  // until the next Feed.
  std::span<const std::uint8_t> Frame() const { return {m_bytes.data(), m_length}; }
  std::uint8_t Unit() const { return m_bytes[0]; }
  // The request's PDU (from the function code).
  std::span<const std::uint8_t> Pdu() const { return Frame().subspan(1); }
  // The CRC that came with it.
  std::uint16_t ReceivedCrc() const { return m_crc; }
  // The 32-bit single-register write: four value bytes after the start.
  bool WideValue() const { return m_wide; }

 private:
  enum class State : std::uint8_t { Unit, Function, Fields, ByteCount, Data, CrcLow, CrcHigh };

  Result Take(std::uint8_t byte);
  Result AfterFields();
  Result CrcByte(std::uint8_t byte);
  Result Finish();
  std::uint16_t Start() const { return static_cast<std::uint16_t>(m_bytes[2] << 8 | m_bytes[3]); }

  const SlaveUnits& m_units;
  State m_state = State::Unit;
  std::array<std::uint8_t, kCapacity> m_bytes{};
  std::size_t m_length = 0;
  std::size_t m_expected = 0;  // bytes of unit and PDU, once known
  bool m_either = false;       // a broadcast write that may be 16-bit or 32-bit
  bool m_wide = false;
  std::uint16_t m_crc = 0;
};

}  // namespace nx::modbus
