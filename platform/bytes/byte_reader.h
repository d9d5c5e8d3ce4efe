// A bounded reader over bytes that came from outside (device replies, requests, project files,
// clipboard blocks). It is a view: it owns nothing, and the bytes must outlive it.
//
// Every read states its width and byte order and returns false, consuming nothing, when too few
// bytes remain. `take(n)` hands a decoder a sub-reader of exactly n bytes, so the decoder cannot
// reach the bytes behind its payload:
//
//   ByteReader r{pdu};  uint8_t count;
//   if (!r.u8(count)) return Reply::Short;
//   ByteReader data = r.take(count);   // a failed take yields an empty reader that tests false
//   if (!data) return Reply::BadCount;
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/bytes/byte_order.h"

namespace nx::bytes {

class ByteReader {
 public:
  ByteReader() = default;
  ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(data ? size : 0) {}
  ByteReader(std::span<const std::uint8_t> bytes) : ByteReader(bytes.data(), bytes.size()) {}

  bool u8(std::uint8_t& v) { return read<ByteOrder::Little>(v); }
  bool i8(std::int8_t& v) { return read<ByteOrder::Little>(v); }
  bool u16le(std::uint16_t& v) { return read<ByteOrder::Little>(v); }
  bool u16be(std::uint16_t& v) { return read<ByteOrder::Big>(v); }
  bool u32le(std::uint32_t& v) { return read<ByteOrder::Little>(v); }
  bool u32be(std::uint32_t& v) { return read<ByteOrder::Big>(v); }
  bool u64le(std::uint64_t& v) { return read<ByteOrder::Little>(v); }
  bool u64be(std::uint64_t& v) { return read<ByteOrder::Big>(v); }
  bool i16le(std::int16_t& v) { return read<ByteOrder::Little>(v); }
  bool i16be(std::int16_t& v) { return read<ByteOrder::Big>(v); }
  bool i32le(std::int32_t& v) { return read<ByteOrder::Little>(v); }
  bool i32be(std::int32_t& v) { return read<ByteOrder::Big>(v); }
  bool i64le(std::int64_t& v) { return read<ByteOrder::Little>(v); }
  bool i64be(std::int64_t& v) { return read<ByteOrder::Big>(v); }
  bool f32le(float& v) { return read<ByteOrder::Little>(v); }
  bool f32be(float& v) { return read<ByteOrder::Big>(v); }
  bool f64le(double& v) { return read<ByteOrder::Little>(v); }
  bool f64be(double& v) { return read<ByteOrder::Big>(v); }

  // Copies the next n bytes to dst.
  bool bytes(std::size_t n, void* dst);

  // The next n bytes as a reader of their own, positioned at its start. When fewer than n
  // bytes remain, nothing is consumed and the result is an empty reader that tests false.
  ByteReader take(std::size_t n);

  bool skip(std::size_t n);

  std::size_t remaining() const { return m_size - m_pos; }
  bool empty() const { return m_pos == m_size; }
  // Bytes consumed since the start of this reader (a sub-reader counts from its own start).
  std::size_t position() const { return m_pos; }
  // False only for the result of a failed `take`.
  explicit operator bool() const { return !m_failed; }

 private:
  // Consumes n bytes and points `at` to them; false (nothing consumed) when fewer remain.
  bool consume(std::size_t n, const std::uint8_t*& at);

  template <ByteOrder order, typename T>
  bool read(T& value) {
    const std::uint8_t* at;
    if (!consume(sizeof(T), at)) return false;
    value = std::bit_cast<T>(LoadUnsigned<order, UnsignedFor<T>>(at));
    return true;
  }

  const std::uint8_t* m_data = nullptr;
  std::size_t m_size = 0;
  std::size_t m_pos = 0;
  bool m_failed = false;
};

}  // namespace nx::bytes
