// The 3964 and 3964R link procedures of S5 controllers: the control characters, the framing of a
// telegram (DLE doubled, closed by DLE ETX and, with 3964R, a block check character) and the
// byte-by-byte reception of a telegram after its opening STX.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drivers/protocols/common/byte_stuffing.h"

namespace nx::protocols::s5 {

inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEtx = 0x03;
inline constexpr std::uint8_t kNak = 0x15;

// 3964 closes a telegram with DLE ETX; 3964R adds the XOR of every byte sent after STX.
enum class BlockCheck : std::uint8_t { None, Bcc };

// The bytes that follow STX: `payload` with each DLE doubled, DLE ETX and, with a block check,
// the XOR of all of them (both copies of a doubled DLE and the closing DLE ETX included).
std::vector<std::uint8_t> FrameTelegram(std::span<const std::uint8_t> payload, BlockCheck check);

// The payload of exactly one whole telegram after its STX (doubled DLEs single, without the
// trailer); nothing when it is cut short, bad, or followed by more bytes.
std::optional<std::vector<std::uint8_t>> UnframeTelegram(std::span<const std::uint8_t> framed, BlockCheck check);

// The empty positive reaction to a telegram the partner sent on its own: error code 0.
std::vector<std::uint8_t> EmptyReaction(BlockCheck check);

// Receives the bytes of one telegram after its STX. Feed returns More until the telegram ends:
// Ended when it closed with DLE ETX (and a matching block check), Bad when a DLE stood before
// a byte other than DLE or ETX, or the block check differed. The payload holds the bytes with
// doubled DLEs single, without the trailer; at most `capacity` of them are kept, the rest are
// checked but dropped.
class TelegramReceiver {
 public:
  enum class Progress : std::uint8_t { More, Ended, Bad };

  TelegramReceiver(BlockCheck check, std::size_t capacity);

  Progress Feed(std::uint8_t byte);
  void Restart();

  const std::vector<std::uint8_t>& payload() const { return m_payload; }

 private:
  enum class Step : std::uint8_t { Data, AfterDle, AwaitCheck, Done };

  void Keep(std::uint8_t byte);

  BlockCheck m_check;
  std::size_t m_capacity;
  Step m_step = Step::Data;
  std::uint8_t m_bcc = 0;
  std::vector<std::uint8_t> m_payload;
};

}  // namespace nx::protocols::s5
