// The AS511 procedure of an S5 controller's programming port: its control characters, job
// codes and the request buffer that follows the controller's ready signal (DLE ACK, the
// payload with every DLE doubled, DLE EOT).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "drivers/protocols/common/byte_stuffing.h"

namespace nx::protocols::as511 {

inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEtx = 0x03;
inline constexpr std::uint8_t kEot = 0x04;
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kDle = protocols::kDle;
inline constexpr std::uint8_t kDc2 = 0x12;
inline constexpr std::uint8_t kSyn = 0x16;

// DLE ACK, the acknowledgement both ways.
inline constexpr std::uint8_t kDleAck[] = {kDle, kAck};

// Job codes.
inline constexpr std::uint8_t kReadConfiguration = 0x18;
inline constexpr std::uint8_t kReadBlockList = 0x1B;
inline constexpr std::uint8_t kReadMemory = 0x04;
inline constexpr std::uint8_t kWriteMemory = 0x03;
// The block list job's payload: data blocks.
inline constexpr std::uint8_t kDataBlockList = 0x01;

// The configuration reply's length and where the areas' start words lie in it (inputs,
// outputs, flags, timers, counters, big-endian).
inline constexpr std::size_t kConfigurationBytes = 45;
inline constexpr std::size_t kFirstStartWord = 5;
// The block list's first start word (DB1).
inline constexpr std::size_t kFirstBlockWord = 3;

std::vector<std::uint8_t> RequestBuffer(std::span<const std::uint8_t> payload);

}  // namespace nx::protocols::as511
