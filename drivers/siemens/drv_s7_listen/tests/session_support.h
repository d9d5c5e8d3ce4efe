// Requests of a controller for the listener's tests, built with the client side of the S7
// codecs, and what the tests read back from the answers.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/protocols/s7/iso_transport.h"
#include "drivers/protocols/s7/s7_messages.h"

namespace nx::s7listen::testing {

namespace s7 = protocols::s7;

inline constexpr std::uint16_t kControllerReference = 0x0102;

// A connection request to the CPU at rack 0, slot 2.
inline s7::Frame ConnectRack0Slot2() {
  return s7::ConnectionRequest(kControllerReference, s7::kCpuCallingTsap, s7::CpuCalledTsap(1, 0, 2));
}

// A setup of the association asking for `pdu` bytes.
inline s7::Frame SetupFor(std::uint16_t pdu) {
  s7::Frame frame = s7::SetupCommunication(1);
  frame[frame.size() - 2] = static_cast<std::uint8_t>(pdu >> 8);
  frame[frame.size() - 1] = static_cast<std::uint8_t>(pdu);
  return frame;
}

// The error value of an acknowledgement (class and code).
inline std::uint16_t ErrorOf(const s7::Frame& ack) {
  return ack.size() >= 19 ? static_cast<std::uint16_t>(ack[17] << 8 | ack[18]) : 0xFFFF;
}

inline s7::ItemAddress Item(std::uint8_t transportSize, std::uint16_t count, std::uint8_t area, std::uint16_t dataBlock,
                            std::uint32_t startByte, std::uint32_t bit = 0) {
  return {transportSize, count, dataBlock, area, startByte * 8 + bit};
}

inline s7::WriteItem BytesWrite(const s7::ItemAddress& address, std::vector<std::uint8_t> value) {
  return {address, s7::kDataBytes, static_cast<std::uint16_t>(value.size() * 8), std::move(value)};
}

}  // namespace nx::s7listen::testing
