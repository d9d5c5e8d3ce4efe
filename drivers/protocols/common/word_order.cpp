#include "drivers/protocols/common/word_order.h"

#include <bit>
#include <cassert>

namespace nx::protocols {

std::uint16_t GetU16(std::span<const std::uint8_t, 2> wire, WordOrder order) {
  const unsigned first = order.highByteFirst ? wire[0] : wire[1];
  const unsigned second = order.highByteFirst ? wire[1] : wire[0];
  return static_cast<std::uint16_t>(first << 8 | second);
}

std::uint32_t GetU32(std::span<const std::uint8_t, 4> wire, WordOrder order) {
  const std::uint32_t first = GetU16(wire.first<2>(), order);
  const std::uint32_t second = GetU16(wire.last<2>(), order);
  return order.lowWordFirst ? second << 16 | first : first << 16 | second;
}

std::uint64_t GetU64(std::span<const std::uint8_t, 8> wire, WordOrder order) {
  const std::uint64_t first = GetU32(wire.first<4>(), order);
  const std::uint64_t second = GetU32(wire.last<4>(), order);
  return order.lowDwordFirst ? second << 32 | first : first << 32 | second;
}

float GetFloat(std::span<const std::uint8_t, 4> wire, WordOrder order) {
  return std::bit_cast<float>(GetU32(wire, order));
}

double GetDouble(std::span<const std::uint8_t, 8> wire, WordOrder order) {
  return std::bit_cast<double>(GetU64(wire, order));
}

void PutU16(std::uint16_t value, WordOrder order, std::span<std::uint8_t, 2> wire) {
  const auto high = static_cast<std::uint8_t>(value >> 8);
  const auto low = static_cast<std::uint8_t>(value & 0xFF);
  wire[0] = order.highByteFirst ? high : low;
  wire[1] = order.highByteFirst ? low : high;
}

void PutU32(std::uint32_t value, WordOrder order, std::span<std::uint8_t, 4> wire) {
  const auto high = static_cast<std::uint16_t>(value >> 16);
  const auto low = static_cast<std::uint16_t>(value & 0xFFFF);
  PutU16(order.lowWordFirst ? low : high, order, wire.first<2>());
  PutU16(order.lowWordFirst ? high : low, order, wire.last<2>());
}

void PutU64(std::uint64_t value, WordOrder order, std::span<std::uint8_t, 8> wire) {
  const auto high = static_cast<std::uint32_t>(value >> 32);
  const auto low = static_cast<std::uint32_t>(value & 0xFFFFFFFF);
  PutU32(order.lowDwordFirst ? low : high, order, wire.first<4>());
  PutU32(order.lowDwordFirst ? high : low, order, wire.last<4>());
}

void PutFloat(float value, WordOrder order, std::span<std::uint8_t, 4> wire) {
  PutU32(std::bit_cast<std::uint32_t>(value), order, wire);
}

void PutDouble(double value, WordOrder order, std::span<std::uint8_t, 8> wire) {
  PutU64(std::bit_cast<std::uint64_t>(value), order, wire);
}

float ZeroIfNotNormal(float value) {
  const std::uint32_t exponent = (std::bit_cast<std::uint32_t>(value) >> 23) & 0xFF;
  return exponent == 0 || exponent == 0xFF ? 0.0f : value;
}

double ZeroIfNotNormal(double value) {
  const std::uint64_t exponent = (std::bit_cast<std::uint64_t>(value) >> 52) & 0x7FF;
  return exponent == 0 || exponent == 0x7FF ? 0.0 : value;
}

std::uint16_t RegisterBitMask(unsigned bit, bool modiconOrder) {
  assert(bit < 16);
  if (bit >= 16) return 0;
  return static_cast<std::uint16_t>(1u << (modiconOrder ? 15 - bit : bit));
}

}  // namespace nx::protocols
