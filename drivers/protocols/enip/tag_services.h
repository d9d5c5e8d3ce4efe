// The CIP services a client reads and writes Logix tags with, as embedded requests of a
// Multiple Service Packet: Read and Write Tag Fragmented by symbolic (or physical) request
// path, Read Modify Write of bits, the physical read of controller memory (class 0x72) and
// the project check (attribute 1 of class 0xAC). Each Append writes the service code, the
// path size in words and what follows; `path` is whole words (segments.h pads it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nx::enip {

inline constexpr std::uint8_t kServiceGetAttributeList = 0x03;
inline constexpr std::uint8_t kServiceMultipleServicePacket = 0x0A;
inline constexpr std::uint8_t kServiceReadTag = 0x4C;
inline constexpr std::uint8_t kServiceWriteTag = 0x4D;
inline constexpr std::uint8_t kServiceReadModifyWrite = 0x4E;
inline constexpr std::uint8_t kServiceReadTagFragmented = 0x52;
inline constexpr std::uint8_t kServiceWriteTagFragmented = 0x53;

// The most 4-byte units one physical read asks for; a longer read goes page by page.
inline constexpr std::uint16_t kMaxPhysicalReadUnits = 114;

void AppendReadTagFragmented(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> path, std::uint16_t elements,
                             std::uint32_t byteOffset);
void AppendWriteTagFragmented(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> path, std::uint8_t cipType,
                              std::uint16_t elements, std::uint32_t byteOffset, std::span<const std::uint8_t> data);

// The OR and AND masks of a Read Modify Write that sets (`value`) or clears bit `bit` of an
// integer `size` bytes wide (1, 2, 4 or 8), least significant byte first.
struct BitMasks {
  std::vector<std::uint8_t> orMask;
  std::vector<std::uint8_t> andMask;
};
BitMasks MasksForBit(unsigned bit, bool value, std::size_t size);
void AppendReadModifyWrite(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> path, const BitMasks& masks);

// 0x4C on class 0x72 instance 0: `units` 4-byte units of controller memory from `address`.
void AppendPhysicalRead(std::vector<std::uint8_t>& out, std::uint32_t address, std::uint16_t units);
// Get Attribute List of attribute 1 of class 0xAC instance 1 (10 bytes).
void AppendProjectCheck(std::vector<std::uint8_t>& out);
// The project check's general status when the controller's project changed.
inline constexpr std::uint8_t kStatusProjectChanged = 0x05;

// The data of a read reply (behind the reply head): the type word, the structure handle when
// the type is a structure (0x02A0), then the values.
struct ReadReplyData {
  std::uint16_t type = 0;
  std::uint16_t structureHandle = 0;
  std::span<const std::uint8_t> values;
};
inline constexpr std::uint16_t kStructureType = 0x02A0;
bool DecodeReadReplyData(std::span<const std::uint8_t> data, ReadReplyData& out);

}  // namespace nx::enip
