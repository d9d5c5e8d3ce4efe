/*
 * Stores simulated controller memory as one byte vector per selector and serves reads and writes
 * on it. Setup calls fill it by 1-based number, while ReadMemory and WriteMemory take 0-based
 * offsets and report a refusal through their return value. Both resolve the selector through
 * Memory, which also tells them whether offsets count bits, bytes or registers. Each public or
 * protected call takes the mutex once, so a controller's thread and a test can share the object.
 */
#include "drivers/ge/tests/sim/ge/ge_serial_memory.h"

#include <algorithm>

namespace nx::sim {
namespace {

// Has to stay above every selector listed below, because they index the outer vector directly.
constexpr std::size_t kSelectors = 0x60;
// Holds 32768 two-byte registers, the default register limit; a sixteenth of it, 4096 bytes, holds
// 32768 bits.
constexpr std::size_t kMemoryBytes = 65536;
constexpr std::uint8_t kR = 0x08;

// Bit selectors and the byte selector of the same memory.
struct BitSelector {
  std::uint8_t bit;
  std::uint8_t byte;
};
// Only the byte selector owns storage. A bit written through 0x46 therefore shows up in a byte
// read through 0x10.
constexpr BitSelector kBitSelectors[] = {{0x46, 0x10}, {0x48, 0x12}, {0x56, 0x38}, {0x4C, 0x16}, {0x4A, 0x14},
                                         {0x54, 0x1E}, {0x4E, 0x18}, {0x50, 0x1A}, {0x52, 0x1C}};
constexpr std::uint8_t kRegisterSelectors[] = {kR, 0x0A, 0x0C};

void PutWord(std::vector<std::uint8_t>& memory, std::size_t at, std::uint16_t value) {
  memory[at] = static_cast<std::uint8_t>(value & 0xFF);
  memory[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

GeSerialMemory::GeSerialMemory() : m_memory(kSelectors) {
  for (const BitSelector& s : kBitSelectors) m_memory[s.byte].resize(kMemoryBytes / 16);
  for (const std::uint8_t s : kRegisterSelectors) m_memory[s].resize(kMemoryBytes);
}

void GeSerialMemory::SetRegister(std::uint16_t number, std::uint16_t value, std::uint8_t selector) {
  const std::lock_guard lock(m_mutex);
  // Numbers start at 1, so R3 lies at bytes 4 and 5; 1234 (0x04D2) is stored as D2, 04.
  PutWord(m_memory[selector], std::size_t{number - 1u} * 2, value);
}

std::uint16_t GeSerialMemory::Register(std::uint16_t number, std::uint8_t selector) const {
  const std::lock_guard lock(m_mutex);
  const std::size_t at = std::size_t{number - 1u} * 2;
  return static_cast<std::uint16_t>(m_memory[selector][at] | m_memory[selector][at + 1] << 8);
}

void GeSerialMemory::SetBit(std::uint16_t number, bool on, std::uint8_t byteSelector) {
  const std::lock_guard lock(m_mutex);
  std::uint8_t& byte = m_memory[byteSelector][(number - 1u) / 8];
  // Bit 10 is in byte 1 under mask 0x02, since (10 - 1) / 8 is 1 and (10 - 1) % 8 is 1.
  const auto mask = static_cast<std::uint8_t>(1u << ((number - 1u) % 8));
  byte = static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
}

bool GeSerialMemory::Bit(std::uint16_t number, std::uint8_t byteSelector) const {
  const std::lock_guard lock(m_mutex);
  return (m_memory[byteSelector][(number - 1u) / 8] >> ((number - 1u) % 8) & 1) != 0;
}

void GeSerialMemory::SetText(std::uint16_t first, std::string_view text) {
  const std::lock_guard lock(m_mutex);
  // "AB" at R1 makes that register read 0x4241. A text of odd length leaves the high byte of its
  // last register as it was.
  std::copy(text.begin(), text.end(), m_memory[kR].begin() + static_cast<std::ptrdiff_t>((first - 1u) * 2));
}

void GeSerialMemory::CountReadsAt(std::uint16_t number) {
  const std::lock_guard lock(m_mutex);
  m_counter = number;
}

void GeSerialMemory::SetRegisterLimit(std::uint16_t limit) {
  const std::lock_guard lock(m_mutex);
  m_registerLimit = limit;
}

// Callers must hold m_mutex while they use the pointer. A null result means the selector is out of
// range or has no storage.
std::vector<std::uint8_t>* GeSerialMemory::Memory(std::uint8_t selector, bool& bits, bool& registers) {
  bits = false;
  registers =
      std::find(std::begin(kRegisterSelectors), std::end(kRegisterSelectors), selector) != std::end(kRegisterSelectors);
  for (const BitSelector& s : kBitSelectors) {
    if (s.bit == selector) {
      bits = true;
      return &m_memory[s.byte];
    }
  }
  if (selector >= m_memory.size() || m_memory[selector].empty()) return nullptr;
  return &m_memory[selector];
}

std::optional<Bytes> GeSerialMemory::ReadMemory(std::uint8_t selector, std::uint16_t offset, std::uint16_t length) {
  const std::lock_guard lock(m_mutex);
  // The sum is computed as int, so it cannot wrap at 16 bits; with a limit of 100, offset 99 and
  // length 1 still pass.
  if (selector == kR && offset + length > m_registerLimit) return std::nullopt;
  bool bits = false, registers = false;
  const auto* memory = Memory(selector, bits, registers);
  if (memory == nullptr || bits) return std::nullopt;
  // The count is stored before the bytes are copied, so a read that covers the counter register
  // sees itself counted. Reads refused above do not count.
  if (m_counter) PutWord(m_memory[kR], std::size_t{*m_counter - 1u} * 2, ++m_reads);
  const std::size_t first = registers ? std::size_t{offset} * 2 : offset;
  const std::size_t bytes = registers ? std::size_t{length} * 2 : length;
  if (first + bytes > memory->size() || bytes == 0) return std::nullopt;
  return Bytes(memory->begin() + static_cast<std::ptrdiff_t>(first),
               memory->begin() + static_cast<std::ptrdiff_t>(first + bytes));
}

bool GeSerialMemory::WriteMemory(std::uint8_t selector, std::uint16_t offset, std::uint16_t length,
                                 std::span<const std::uint8_t> data) {
  const std::lock_guard lock(m_mutex);
  if ((selector == kR && offset + length > m_registerLimit) || data.empty()) return false;
  bool bits = false, registers = false;
  auto* memory = Memory(selector, bits, registers);
  if (memory == nullptr) return false;
  if (bits) {
    // Writes one bit whatever the length says, taking it from the same position in data[0]: offset
    // 10 changes byte 1 under mask 0x04.
    std::uint8_t& byte = (*memory)[offset / 8u];
    const auto mask = static_cast<std::uint8_t>(1u << (offset % 8u));
    byte = static_cast<std::uint8_t>((data[0] & mask) != 0 ? byte | mask : byte & ~mask);
    return true;
  }
  const std::size_t first = registers ? std::size_t{offset} * 2 : offset;
  const std::size_t bytes = registers ? std::size_t{length} * 2 : length;
  // Surplus data is ignored, but too little data refuses the whole write before anything changes.
  if (first + bytes > memory->size() || bytes > data.size()) return false;
  std::copy_n(data.begin(), bytes, memory->begin() + static_cast<std::ptrdiff_t>(first));
  return true;
}

}  // namespace nx::sim
