// What a 505 controller's reply to a request says, in either framing: the data of a good read,
// an error code, or a reply of no use (its length, code or checksum is wrong).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace nx::ti505 {

struct Ti505Reply {
  enum class Kind : std::uint8_t {
    Good,   // the awaited code with the awaited data
    Error,  // the controller refused the request: `errorCode`
    Bad,    // wrong length, code or checksum
  };
  Kind kind = Kind::Bad;
  std::uint8_t errorCode = 0;
  std::vector<std::uint8_t> data;  // a good read's data bytes, in the order they came
};

// The code of an error reply, which carries the error code as its first byte.
inline constexpr std::uint8_t kErrorReplyCode = 0x00;

// The error codes after which the request is not tried again: the address is not in the
// controller.
inline constexpr bool IsIllegalAddressError(std::uint8_t code) { return code == 2 || code == 17; }

// Whether an assembler's byte completed a frame.
enum class ReplyFeed : std::uint8_t {
  Pending,  // taken; more follows
  Whole,    // a whole frame, to be judged
};

// The characters of a reply as they arrive, at most N; `Overflowed` says when more came.
template <std::size_t N>
class ReplyCharacters {
 public:
  void Clear() {
    m_count = 0;
    m_overflowed = false;
  }
  void Add(char c) {
    if (m_count < N) {
      m_text[m_count++] = c;
    } else {
      m_overflowed = true;
    }
  }
  void MarkOverflowed() { m_overflowed = true; }
  std::string_view Text() const { return {m_text.data(), m_count}; }
  bool Overflowed() const { return m_overflowed; }

 private:
  std::array<char, N> m_text{};
  std::size_t m_count = 0;
  bool m_overflowed = false;
};

}  // namespace nx::ti505
