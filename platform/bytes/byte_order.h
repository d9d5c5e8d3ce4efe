// Assembling and splitting fixed-width integers in a stated byte order.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

namespace nx::bytes {

enum class ByteOrder { Little, Big };

template <ByteOrder order, std::unsigned_integral T>
constexpr T LoadUnsigned(const std::uint8_t* p) {
  T value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    const std::size_t at = order == ByteOrder::Big ? i : sizeof(T) - 1 - i;
    value = static_cast<T>((value << 8) | p[at]);
  }
  return value;
}

template <ByteOrder order, std::unsigned_integral T>
constexpr void StoreUnsigned(T value, std::uint8_t* p) {
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    const std::size_t at = order == ByteOrder::Little ? i : sizeof(T) - 1 - i;
    p[at] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

// The unsigned integer of the same width, through which signed and floating values travel.
template <std::size_t width>
struct UnsignedOfWidth;
template <>
struct UnsignedOfWidth<1> {
  using type = std::uint8_t;
};
template <>
struct UnsignedOfWidth<2> {
  using type = std::uint16_t;
};
template <>
struct UnsignedOfWidth<4> {
  using type = std::uint32_t;
};
template <>
struct UnsignedOfWidth<8> {
  using type = std::uint64_t;
};

template <typename T>
using UnsignedFor = typename UnsignedOfWidth<sizeof(T)>::type;

}  // namespace nx::bytes
