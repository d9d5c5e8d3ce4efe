// Appends fixed-width values in a stated byte order to a byte vector that the caller owns;
// the counterpart of ByteReader for building frames and records field by field.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bytes/byte_order.h"

namespace nx::bytes {

// Holds no bytes of its own: each method appends at the end of the caller's vector and leaves
// earlier contents alone. The parameter type of each public method fixes the width, and its name
// the byte order.
class ByteWriter {
 public:
  // Keeps a reference, so the vector must outlive the writer.
  explicit ByteWriter(std::vector<std::uint8_t>& out) : m_out(out) {}

  // One byte has no order; Little merely fills the template argument here and in i8.
  void u8(std::uint8_t v) { write<ByteOrder::Little>(v); }
  void i8(std::int8_t v) { write<ByteOrder::Little>(v); }
  void u16le(std::uint16_t v) { write<ByteOrder::Little>(v); }
  void u16be(std::uint16_t v) { write<ByteOrder::Big>(v); }
  void u32le(std::uint32_t v) { write<ByteOrder::Little>(v); }
  void u32be(std::uint32_t v) { write<ByteOrder::Big>(v); }
  void u64le(std::uint64_t v) { write<ByteOrder::Little>(v); }
  void u64be(std::uint64_t v) { write<ByteOrder::Big>(v); }
  void i16le(std::int16_t v) { write<ByteOrder::Little>(v); }
  void i16be(std::int16_t v) { write<ByteOrder::Big>(v); }
  void i32le(std::int32_t v) { write<ByteOrder::Little>(v); }
  void i32be(std::int32_t v) { write<ByteOrder::Big>(v); }
  void i64le(std::int64_t v) { write<ByteOrder::Little>(v); }
  void i64be(std::int64_t v) { write<ByteOrder::Big>(v); }
  void f32le(float v) { write<ByteOrder::Little>(v); }
  void f32be(float v) { write<ByteOrder::Big>(v); }
  void f64le(double v) { write<ByteOrder::Little>(v); }
  void f64be(double v) { write<ByteOrder::Big>(v); }

  // Appends n bytes as they are, with no length in front. The source must not lie inside the
  // target vector, which may reallocate while it grows.
  void bytes(const void* src, std::size_t n);

 private:
  template <ByteOrder order, typename T>
  void write(T value) {
    std::uint8_t raw[sizeof(T)];
    // The bit pattern is kept, not the numeric value: 1.5f becomes 0x3FC00000, which leaves as 00
    // 00 C0 3F in little-endian order.
    StoreUnsigned<order>(std::bit_cast<UnsignedFor<T>>(value), raw);
    m_out.insert(m_out.end(), raw, raw + sizeof(T));
  }

  std::vector<std::uint8_t>& m_out;
};

}  // namespace nx::bytes
