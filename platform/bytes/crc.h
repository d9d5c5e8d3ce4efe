// Cyclic redundancy checks of 8 to 32 bits, described by their parameters: width, polynomial
// (normal form, without the top bit), initial value, whether input bytes and the result are
// bit-reflected, and the value XORed into the result. A CrcTable built once from a model
// computes the check a byte at a time; drivers, plug-ins and tools use the same tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nx::bytes {

struct CrcModel {
  unsigned width = 16;  // 8 to 32 bits
  std::uint32_t polynomial = 0;
  std::uint32_t initial = 0;
  bool reflectInput = false;
  bool reflectOutput = false;
  std::uint32_t finalXor = 0;
};

// The models in common use ("123456789" gives the value named after each).
inline constexpr CrcModel kCrc16Modbus{16, 0x8005, 0xFFFF, true, true, 0};             // 0x4B37
inline constexpr CrcModel kCrc16CcittFalse{16, 0x1021, 0xFFFF, false, false, 0};       // 0x29B1
inline constexpr CrcModel kCrc16Kermit{16, 0x1021, 0x0000, true, true, 0};             // 0x2189
inline constexpr CrcModel kCrc16Arc{16, 0x8005, 0x0000, true, true, 0};                // 0xBB3D
inline constexpr CrcModel kCrc16Xmodem{16, 0x1021, 0x0000, false, false, 0};           // 0x31C3
inline constexpr CrcModel kCrc32{32, 0x04C11DB7, 0xFFFFFFFF, true, true, 0xFFFFFFFF};  // 0xCBF43926

// The lowest `width` bits of `value` in reverse order.
constexpr std::uint32_t ReflectBits(std::uint32_t value, unsigned width) {
  std::uint32_t result = 0;
  for (unsigned i = 0; i < width; ++i) {
    result = result << 1 | (value & 1);
    value >>= 1;
  }
  return result;
}

class CrcTable {
 public:
  constexpr explicit CrcTable(const CrcModel& model) : m_model(model), m_mask(MaskOf(model.width)) {
    const std::uint32_t polynomial = model.polynomial & m_mask;
    const std::uint32_t reflected = ReflectBits(polynomial, model.width);
    const std::uint32_t top = 1u << (model.width - 1);
    for (std::uint32_t n = 0; n < m_table.size(); ++n) {
      std::uint32_t value = 0;
      if (model.reflectInput) {
        value = n;
        for (int bit = 0; bit < 8; ++bit) value = (value & 1) != 0 ? (value >> 1) ^ reflected : value >> 1;
      } else {
        value = n << (model.width - 8);
        for (int bit = 0; bit < 8; ++bit) value = (value & top) != 0 ? (value << 1) ^ polynomial : value << 1;
      }
      m_table[n] = value & m_mask;
    }
  }

  // The register before the first byte.
  constexpr std::uint32_t Start() const {
    return m_model.reflectInput ? ReflectBits(m_model.initial & m_mask, m_model.width) : m_model.initial & m_mask;
  }

  // The register after `bytes` more.
  constexpr std::uint32_t Update(std::uint32_t crc, std::span<const std::uint8_t> bytes) const {
    if (m_model.reflectInput) {
      for (const std::uint8_t byte : bytes) crc = m_table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
      return crc;
    }
    const unsigned shift = m_model.width - 8;
    for (const std::uint8_t byte : bytes) crc = (m_table[((crc >> shift) ^ byte) & 0xFF] ^ (crc << 8)) & m_mask;
    return crc;
  }

  // The check value of a register.
  constexpr std::uint32_t Finish(std::uint32_t crc) const {
    if (m_model.reflectInput != m_model.reflectOutput) crc = ReflectBits(crc, m_model.width);
    return (crc ^ m_model.finalXor) & m_mask;
  }

  constexpr std::uint32_t Compute(std::span<const std::uint8_t> bytes) const { return Finish(Update(Start(), bytes)); }

  constexpr const CrcModel& Model() const { return m_model; }

 private:
  static constexpr std::uint32_t MaskOf(unsigned width) { return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1; }

  CrcModel m_model;
  std::uint32_t m_mask;
  std::array<std::uint32_t, 256> m_table{};
};

// The tables of the models above, built at compile time.
inline constexpr CrcTable kCrc16ModbusTable{kCrc16Modbus};
inline constexpr CrcTable kCrc32Table{kCrc32};
inline constexpr CrcTable kCrc16XmodemTable{kCrc16Xmodem};
inline constexpr CrcTable kCrc16ArcTable{kCrc16Arc};

// One check of any model, its table built for the call: for models used once in a while.
std::uint32_t ComputeCrc(const CrcModel& model, std::span<const std::uint8_t> bytes);

}  // namespace nx::bytes
