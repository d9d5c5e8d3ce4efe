// Byte stuffing of link protocols whose frame markers may also stand in the data: marker bytes
// sent twice (DLE doubling, or a set of doubled bytes), and a fixed byte inserted after each
// marker.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nx::protocols {

inline constexpr std::uint8_t kDle = 0x10;

// `bytes` with every byte of the set `doubled` sent twice.
std::vector<std::uint8_t> DoubleBytes(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> doubled);

// `bytes` with every doubled byte of the set made single again; nothing when one stands alone
// (a frame that was not doubled, or one cut between the pair).
std::optional<std::vector<std::uint8_t>> UndoubleBytes(std::span<const std::uint8_t> bytes,
                                                       std::span<const std::uint8_t> doubled);

// The same for one marker (DLE by default).
std::vector<std::uint8_t> DoubleMarkers(std::span<const std::uint8_t> bytes, std::uint8_t marker = kDle);
std::optional<std::vector<std::uint8_t>> UndoubleMarkers(std::span<const std::uint8_t> bytes,
                                                         std::uint8_t marker = kDle);

// `bytes` with `inserted` put after every `marker` from index `from` on (bytes before it, such
// as a frame's own start marker, stay as they are).
std::vector<std::uint8_t> StuffAfterMarker(std::span<const std::uint8_t> bytes, std::uint8_t marker,
                                           std::uint8_t inserted, std::size_t from = 0);

// The inserted bytes taken out again; nothing when a marker from `from` on is not followed by
// `inserted` (a frame cut after a marker, or one not stuffed).
std::optional<std::vector<std::uint8_t>> UnstuffAfterMarker(std::span<const std::uint8_t> bytes, std::uint8_t marker,
                                                            std::uint8_t inserted, std::size_t from = 0);

}  // namespace nx::protocols
