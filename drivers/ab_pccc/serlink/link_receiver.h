// The master's side of the DF1 receive path: the bytes of a reply collected as they come, one
// at a time, and read with the protocol library's DF1 scanner into what the line said: an
// acknowledgement, a refusal, an enquiry, the end of a half-duplex slave's turn, or a message
// with its check judged. Noise before a frame is dropped; a frame longer than the longest
// message fails its check and the collected bytes are dropped with it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/protocols/pccc/df1_frames.h"

namespace nx::serlink {

class Df1LinkReceiver {
 public:
  enum class Heard : std::uint8_t { Nothing, Ack, Nak, Enquiry, Eot, Message };

  // Starts afresh for a reply checked with `check`; `polls`: the line is half duplex.
  void Reset(pccc::Df1Check check, bool halfDuplex);
  Heard Feed(std::uint8_t byte);

  // The last message heard (doubled DLEs once) and whether its check passed.
  std::span<const std::uint8_t> Message() const { return m_message; }
  bool CheckOk() const { return m_checkOk; }

 private:
  void Drop(std::size_t bytes);

  pccc::Df1Check m_check = pccc::Df1Check::Crc;
  bool m_halfDuplex = false;
  std::array<std::uint8_t, pccc::kMaxDf1Frame> m_collected{};
  std::size_t m_length = 0;
  std::array<std::uint8_t, pccc::kMaxDf1Message> m_scratch{};
  std::array<std::uint8_t, pccc::kMaxDf1Message> m_messageBytes{};
  std::span<const std::uint8_t> m_message;
  bool m_checkOk = false;
};

}  // namespace nx::serlink
