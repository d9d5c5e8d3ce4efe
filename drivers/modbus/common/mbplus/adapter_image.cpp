/*
 * Moves runs of bits and registers between a caller's spans and the image's four tables. Each
 * access first maps the table to its storage, then checks the range, and only then touches data,
 * so a false return leaves both the image and the span as they were. No method here takes the
 * lock, so the caller must hold it for the whole call.
 */
#include "drivers/modbus/common/mbplus/adapter_image.h"

#include <algorithm>

namespace nx::mbplus {

using nx::modbus::Table;

// Null for a register table, which makes the bit methods refuse it.
std::array<std::uint8_t, MbpAdapterImage::kBitBytes>* MbpAdapterImage::BitTable(Table table) {
  if (table == Table::Coils) return &m_coils;
  if (table == Table::DiscreteInputs) return &m_inputs;
  return nullptr;
}

std::array<std::uint16_t, MbpAdapterImage::kEntries>* MbpAdapterImage::RegisterTable(Table table) {
  if (table == Table::HoldingRegisters) return &m_holding;
  if (table == Table::InputRegisters) return &m_input;
  return nullptr;
}

bool MbpAdapterImage::ReadBits(Table table, std::uint32_t start, std::span<std::uint8_t> bits) {
  const auto* bytes = BitTable(table);
  if (bytes == nullptr || !InRange(start, bits.size())) return false;
  for (std::size_t i = 0; i < bits.size(); ++i) {
    // Bit 10, for example, is bit 2 of byte 1.
    const std::uint32_t bit = start + static_cast<std::uint32_t>(i);
    bits[i] = ((*bytes)[bit / 8] >> (bit % 8)) & 1;
  }
  return true;
}

bool MbpAdapterImage::WriteBits(Table table, std::uint32_t start, std::span<const std::uint8_t> bits) {
  auto* bytes = BitTable(table);
  if (bytes == nullptr || !InRange(start, bits.size())) return false;
  for (std::size_t i = 0; i < bits.size(); ++i) {
    const std::uint32_t bit = start + static_cast<std::uint32_t>(i);
    const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
    std::uint8_t& byte = (*bytes)[bit / 8];
    // Any nonzero value sets the bit; the other seven bits of the byte keep their state.
    byte = bits[i] != 0 ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
  }
  return true;
}

bool MbpAdapterImage::ReadRegisters(Table table, std::uint32_t start, std::span<std::uint16_t> registers) {
  const auto* values = RegisterTable(table);
  // Six registers from 65530 pass, seven are refused; an empty span succeeds and copies nothing.
  if (values == nullptr || !InRange(start, registers.size())) return false;
  std::copy_n(values->begin() + start, registers.size(), registers.begin());
  return true;
}

bool MbpAdapterImage::WriteRegisters(Table table, std::uint32_t start, std::span<const std::uint16_t> registers) {
  auto* values = RegisterTable(table);
  if (values == nullptr || !InRange(start, registers.size())) return false;
  std::copy(registers.begin(), registers.end(), values->begin() + start);
  return true;
}

}  // namespace nx::mbplus
