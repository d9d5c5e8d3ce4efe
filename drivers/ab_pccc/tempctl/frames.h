// The controller's ASCII frames. A request is STX, the node as two decimal digits, the
// sub-address "00", the SID "0", a command text (MRC, SRC and hexadecimal data), ETX and a
// block check: the XOR of every byte from the first node digit through ETX. A reply is STX,
// the node, "00", an end code, MRC, SRC, a four-digit response code, data, ETX and the block
// check, at most 40 bytes through ETX.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nx::tempctl {

inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEtx = 0x03;
inline constexpr std::size_t kMaxCommandText = 32;
inline constexpr std::size_t kMaxRequestFrame = 40;
// A reply's bytes from the first node digit through ETX.
inline constexpr std::size_t kMaxReplyBody = 39;

// Command texts.
std::string ReadText(std::string_view variableType, std::uint16_t start, unsigned count);
std::string WriteText(std::string_view variableType, std::uint16_t address, std::int32_t value);
std::string OperationText(std::string_view command, unsigned information);
std::string AttributesText();
// The operation commands of the enable sequence: communications writing on, write mode RAM.
std::string WritingOnText();
std::string WriteModeRamText();

// The request frame; 0 when the node or the text do not fit.
std::size_t BuildRequest(int node, std::string_view text, std::array<std::uint8_t, kMaxRequestFrame>& frame);

// Assembles one reply from the bytes of the line. A frame that starts wrong (no STX, another
// node, another sub-address), grows past 39 bytes or fails its block check is bad: every byte
// after it is taken unseen, so the request waits for its time-out.
class ReplyReceiver {
 public:
  enum class State : std::uint8_t { Waiting, Node, SubAddress, Text, Check, Whole, Bad };

  void Listen(int node);
  // True when the byte ends a whole reply with a good block check.
  bool Feed(std::uint8_t byte);
  State Current() const { return m_state; }
  // The reply from the first node digit through ETX.
  std::span<const std::uint8_t> Body() const { return {m_body.data(), m_length}; }

 private:
  void Store(std::uint8_t byte);

  State m_state = State::Waiting;
  std::array<char, 2> m_node{};
  std::size_t m_expected = 0;  // node digits or sub-address characters still due
  std::array<std::uint8_t, kMaxReplyBody> m_body{};
  std::size_t m_length = 0;
};

// The outcome of a reply's check: success with the data after the response code, or the
// details for the device error message.
struct ReplyCheck {
  bool ok = false;
  std::u16string details;
  std::string_view data;
};

// The reply to a command whose text starts with `command` (its MRC and SRC).
ReplyCheck CheckReply(std::span<const std::uint8_t> body, std::string_view command);

// The 32-bit numbers of a read reply's data, 8 hexadecimal digits each; false when the data
// holds another number of values (the answer to another read) or other characters.
bool ReadValues(std::string_view data, std::span<std::uint32_t> values);

}  // namespace nx::tempctl
