// The bodies of the 505 serial requests and what their replies put in the read blocks: one
// body serves both framings (NITP spells its bytes in hex, Transparent Byte sends them as they
// are). Elements lie in the page their number places them in, so a read that runs past a
// page's end carries the next page's extended addresses from there on.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drivers/protocols/ti505/placement.h"

namespace nx::ti505 {

// A request's code and body, and the data bytes its reply carries (0 for a write).
struct SerialRequest {
  std::uint8_t code = 0;
  std::vector<std::uint8_t> body;
  std::size_t replyBytes = 0;
};

// Bytes one element takes in a read block (drums and timers hold several values each).
std::uint32_t BlockElementBytes(Area area);

// A read of `count` elements from element `first` (a drum preset: `first` its drum, and the
// steps `firstStep` to `firstStep + count - 1`, 1-16).
SerialRequest ReadRequest(Area area, std::uint32_t first, std::uint32_t count, Framing framing, int firstStep = 0);

// The block data of a good read reply: 16-bit words as they came (high byte first), a point's
// byte as a word, a drum's step preset and step as words (each + 1) before its count word.
std::vector<std::uint8_t> ReplyToBlockData(Area area, std::span<const std::uint8_t> reply, Framing framing);

// A write of 16-bit words (`words`, high byte first) from element `first`: each word with its
// own page (a 32-bit value is two words, an array part one per element).
SerialRequest WriteWordsRequest(Area area, std::uint32_t first, std::span<const std::uint8_t> words);
// A drum preset step's value.
SerialRequest WriteDrumPresetRequest(std::uint32_t drum, int step, std::uint16_t value);
// A drum's step preset or step (DSP, DSC): `value` held to 1-16 and sent less one.
SerialRequest WriteDrumStepRequest(Area area, std::uint32_t drum, long value);
// A drum's timer base (DTB).
SerialRequest WriteDrumTimeBaseRequest(std::uint32_t drum, std::uint16_t value);
// A timer's preset or count.
SerialRequest WriteTimerRequest(Area area, std::uint32_t timer, std::uint16_t value);
// A discrete point: `useTheForce` sends the state alone, else 2 plus the state.
SerialRequest WriteDiscreteRequest(Area area, std::uint32_t point, bool on, bool useTheForce);

// What the block holds for a drum step after it was written with `value`.
std::uint16_t HeldDrumStep(long value);
// The state a discrete point's word holds.
inline constexpr std::uint16_t kDiscreteOnMask = 0x0001;

}  // namespace nx::ti505
