// Client messages of "PackedDDE v1.0" as the tests build them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bytes/byte_writer.h"
#include "server/dde/packed_message.h"

namespace nx::dde::testing {

// A client's message: the header (length left 0, as the server ignores it) and the records.
inline std::vector<std::uint8_t> Message(PackedType type, std::uint16_t count,
                                         const std::vector<std::uint8_t>& records) {
  std::vector<std::uint8_t> message;
  bytes::ByteWriter out(message);
  out.u16le(kPackedMagic);
  out.u32le(0);
  out.u16le(static_cast<std::uint16_t>(type));
  out.u16le(count);
  out.bytes(records.data(), records.size());
  return message;
}

inline void AddRecord(bytes::ByteWriter& out, std::uint32_t clientHandle, std::uint8_t flags, const std::string& name) {
  out.u32le(clientHandle);
  out.u8(flags);
  for (int i = 0; i < 5; ++i) out.u8(0xEE);
  out.u16le(static_cast<std::uint16_t>(name.size() + 1));
  out.bytes(name.c_str(), name.size() + 1);
}

// A write record: handle, size of what follows, code, count, data length, data.
inline void WriteRecord(bytes::ByteWriter& out, std::uint32_t handle, std::uint16_t code, std::uint16_t count,
                        const std::vector<std::uint8_t>& data) {
  out.u32le(handle);
  out.u16le(static_cast<std::uint16_t>(6 + data.size()));
  out.u16le(code);
  out.u16le(count);
  out.u16le(static_cast<std::uint16_t>(data.size()));
  out.bytes(data.data(), data.size());
}

}  // namespace nx::dde::testing
