// The two shapes of an SRTP request header that the memory, start-up and symbol frames share:
// the short one, whose request fits the header, and the long one, whose text follows it and is
// counted in bytes 4-5 and 42-43. Little-endian fields. Inside the GE protocol library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/protocols/ge/srtp_frames.h"

namespace nx::protocols::ge {

inline void PutSrtpWord(std::span<std::uint8_t> frame, std::size_t at, std::uint16_t value) {
  frame[at] = static_cast<std::uint8_t>(value & 0xFF);
  frame[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void PutSrtpLong(std::span<std::uint8_t> frame, std::size_t at, std::uint32_t value) {
  PutSrtpWord(frame, at, static_cast<std::uint16_t>(value & 0xFFFF));
  PutSrtpWord(frame, at + 2, static_cast<std::uint16_t>(value >> 16));
}

inline std::uint16_t SrtpWordAt(std::span<const std::uint8_t> frame, std::size_t at) {
  return static_cast<std::uint16_t>(frame[at] | (frame[at + 1] << 8));
}

inline std::uint32_t SrtpLongAt(std::span<const std::uint8_t> frame, std::size_t at) {
  return SrtpWordAt(frame, at) | static_cast<std::uint32_t>(SrtpWordAt(frame, at + 2)) << 16;
}

// Message code `code` (byte 30) with its service (42) and selector (43) in the header.
inline SrtpHeader SrtpShortHeader(std::uint8_t code, std::uint8_t service, std::uint8_t selector) {
  SrtpHeader h{};
  h[0] = 0x02;
  h[9] = 0x01;
  h[17] = 0x01;
  h[30] = code;
  h[31] = 0xC0;
  h[36] = 0x10;
  h[37] = 0x0E;
  h[40] = 0x01;
  h[41] = 0x01;
  h[42] = service;
  h[43] = selector;
  return h;
}

// Message code `code` (byte 30) whose service (byte 50) and `text` bytes follow the header.
inline SrtpHeader SrtpLongHeader(std::uint8_t code, std::uint8_t byte40, std::uint8_t service, std::uint16_t text) {
  SrtpHeader h{};
  h[0] = 0x02;
  PutSrtpWord(h, 4, text);
  h[9] = 0x02;
  h[17] = 0x02;
  h[30] = code;
  h[31] = 0x80;
  h[36] = 0x10;
  h[37] = 0x0E;
  h[40] = byte40;
  h[41] = 0x01;
  PutSrtpWord(h, 42, text);
  h[48] = 0x01;
  h[49] = 0x01;
  h[50] = service;
  return h;
}

}  // namespace nx::protocols::ge
