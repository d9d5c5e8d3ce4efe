// The bytes of a stream as they come in chunks, handed out exactly as asked. A chunk is
// received into the free room of the buffer, so that one receive usually brings a whole
// response, header and PDU, and what it brings beyond an ask stays for the next one.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nx::modbus {

template <std::size_t Capacity>
class StreamBuffer {
 public:
  // Fills `into` (at most Capacity bytes) from the bytes kept and, while they do not
  // suffice, from `receiveSome(room)`, which receives 1 to room.size() bytes into room and
  // returns how many, or 0 when the stream failed; everything kept is then dropped.
  template <class ReceiveSome>
  bool Take(std::span<std::uint8_t> into, ReceiveSome&& receiveSome) {
    if (into.size() > Capacity) return false;
    if (Capacity - m_begin < into.size()) {
      // Not enough room behind the kept bytes: move them to the front.
      std::copy(m_bytes.begin() + m_begin, m_bytes.begin() + m_end, m_bytes.begin());
      m_end -= m_begin;
      m_begin = 0;
    }
    while (Kept() < into.size()) {
      const std::size_t got = receiveSome(std::span<std::uint8_t>(m_bytes).subspan(m_end));
      if (got == 0) {
        Drop();
        return false;
      }
      m_end += got;
    }
    std::copy_n(m_bytes.begin() + m_begin, into.size(), into.begin());
    m_begin += into.size();
    if (m_begin == m_end) Drop();
    return true;
  }

  std::size_t Kept() const { return m_end - m_begin; }
  void Drop() { m_begin = m_end = 0; }

 private:
  std::size_t m_begin = 0;
  std::size_t m_end = 0;
  std::array<std::uint8_t, Capacity> m_bytes{};
};

}  // namespace nx::modbus
