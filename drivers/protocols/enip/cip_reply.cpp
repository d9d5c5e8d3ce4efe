#include "drivers/protocols/enip/cip_reply.h"

#include "platform/bytes/byte_reader.h"

namespace nx::enip {

bool DecodeCipReply(std::span<const std::uint8_t> reply, CipReply& out) {
  bytes::ByteReader reader(reply);
  CipReply head;
  std::uint8_t reserved = 0;
  if (!reader.u8(head.service) || !reader.u8(reserved) || !reader.u8(head.generalStatus) ||
      !reader.u8(head.extraWords)) {
    return false;
  }
  const std::size_t extraBytes = 2u * head.extraWords;
  if (reader.remaining() < extraBytes) return false;
  if (head.extraWords != 0) reader.u16le(head.extendedStatus);
  head.data = reply.subspan(4 + extraBytes);
  out = head;
  return true;
}

}  // namespace nx::enip
