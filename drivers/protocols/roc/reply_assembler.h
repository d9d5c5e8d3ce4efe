// Cuts ROC replies out of a byte stream: the frame's length comes from its data length byte
// (byte 5); a reply whose header announces more than the reader's buffer holds is refused as
// soon as the header is in, before its bytes can overflow anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nx::protocols::roc {

class ReplyAssembler {
 public:
  enum class Result : std::uint8_t {
    Pending,  // more bytes are needed
    Whole,    // a whole frame (Frame)
    TooLong,  // the header announces a frame longer than `capacity`
  };

  // Waits for a new reply of at most `capacity` bytes (at least the shortest frame).
  void Listen(std::size_t capacity);
  Result Take(std::uint8_t byte);

  // The bytes taken since Listen.
  std::span<const std::uint8_t> Frame() const { return m_bytes; }
  bool Empty() const { return m_bytes.empty(); }

 private:
  std::vector<std::uint8_t> m_bytes;
  std::size_t m_capacity = 0;
  bool m_done = false;
};

}  // namespace nx::protocols::roc
