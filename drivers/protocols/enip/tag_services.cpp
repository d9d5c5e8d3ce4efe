/*
 * Encodes tag reads, writes and bit changes as CIP requests at the end of the caller's buffer, and
 * splits a read reply into type and values. The request builders let AppendHead write service and
 * path, then add their own little-endian fields. MasksForBit prepares the masks that
 * AppendReadModifyWrite sends. No state is kept between calls.
 */
#include "drivers/protocols/enip/tag_services.h"

#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"

namespace nx::enip {
namespace {

// The size byte counts 16-bit words, so a 6-byte path is stated as 3. The path must have an even
// length of at most 510 bytes for that count to match what is written.
void AppendHead(bytes::ByteWriter& writer, std::uint8_t service, std::span<const std::uint8_t> path) {
  writer.u8(service);
  writer.u8(static_cast<std::uint8_t>(path.size() / 2));
  writer.bytes(path.data(), path.size());
}

}  // namespace

void AppendReadTagFragmented(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> path, std::uint16_t elements,
                             std::uint32_t byteOffset) {
  bytes::ByteWriter writer(out);
  AppendHead(writer, kServiceReadTagFragmented, path);
  writer.u16le(elements);
  writer.u32le(byteOffset);
}

void AppendWriteTagFragmented(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> path, std::uint8_t cipType,
                              std::uint16_t elements, std::uint32_t byteOffset, std::span<const std::uint8_t> data) {
  bytes::ByteWriter writer(out);
  AppendHead(writer, kServiceWriteTagFragmented, path);
  writer.u16le(cipType);
  writer.u16le(elements);
  writer.u32le(byteOffset);
  writer.bytes(data.data(), data.size());
}

// Bit 11 of a 2-byte integer is bit 3 of byte 1, mask 0x08: setting gives OR 00 08 with AND FF FF,
// clearing gives OR 00 00 with AND FF F7. A bit outside the integer yields OR zeros and AND ones,
// which change nothing.
BitMasks MasksForBit(unsigned bit, bool value, std::size_t size) {
  BitMasks masks{std::vector<std::uint8_t>(size, 0), std::vector<std::uint8_t>(size, 0xFF)};
  if (bit >= 8 * size) return masks;
  const std::size_t byte = bit / 8;
  const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
  if (value) {
    masks.orMask[byte] = mask;
  } else {
    masks.andMask[byte] = static_cast<std::uint8_t>(~mask);
  }
  return masks;
}

void AppendReadModifyWrite(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> path, const BitMasks& masks) {
  bytes::ByteWriter writer(out);
  AppendHead(writer, kServiceReadModifyWrite, path);
  // The one size field covers both masks, so they must be equally long, as MasksForBit makes them.
  writer.u16le(static_cast<std::uint16_t>(masks.orMask.size()));
  writer.bytes(masks.orMask.data(), masks.orMask.size());
  writer.bytes(masks.andMask.data(), masks.andMask.size());
}

void AppendPhysicalRead(std::vector<std::uint8_t>& out, std::uint32_t address, std::uint16_t units) {
  constexpr std::uint8_t kMemoryPath[] = {0x20, 0x72, 0x24, 0x00};
  bytes::ByteWriter writer(out);
  AppendHead(writer, kServiceReadTag, kMemoryPath);
  writer.u32le(address);
  writer.u16le(units);
}

void AppendProjectCheck(std::vector<std::uint8_t>& out) {
  constexpr std::uint8_t kProjectPath[] = {0x20, 0xAC, 0x24, 0x01};
  bytes::ByteWriter writer(out);
  AppendHead(writer, kServiceGetAttributeList, kProjectPath);
  writer.u16le(1);  // one attribute
  writer.u16le(1);  // attribute 1
}

// Decodes into a local first, so `out` keeps its old content when the data is cut. `values` views
// `data` and is valid only as long as those bytes are.
bool DecodeReadReplyData(std::span<const std::uint8_t> data, ReadReplyData& out) {
  bytes::ByteReader reader(data);
  ReadReplyData decoded;
  if (!reader.u16le(decoded.type)) return false;
  if (decoded.type == kStructureType && !reader.u16le(decoded.structureHandle)) return false;
  decoded.values = data.subspan(reader.position());
  out = decoded;
  return true;
}

}  // namespace nx::enip
