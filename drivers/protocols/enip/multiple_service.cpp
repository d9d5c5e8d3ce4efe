#include "drivers/protocols/enip/multiple_service.h"

#include "drivers/protocols/enip/tag_services.h"
#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"

namespace nx::enip {

std::vector<std::uint8_t> BuildMultipleServicePacket(std::span<const std::vector<std::uint8_t>> services) {
  constexpr std::uint8_t kRouterPath[] = {0x20, 0x02, 0x24, 0x01};
  std::vector<std::uint8_t> out;
  bytes::ByteWriter writer(out);
  writer.u8(kServiceMultipleServicePacket);
  writer.u8(sizeof kRouterPath / 2);
  writer.bytes(kRouterPath, sizeof kRouterPath);
  writer.u16le(static_cast<std::uint16_t>(services.size()));
  std::size_t offset = 2 + 2 * services.size();
  for (const std::vector<std::uint8_t>& service : services) {
    writer.u16le(static_cast<std::uint16_t>(offset));
    offset += service.size();
  }
  for (const std::vector<std::uint8_t>& service : services) writer.bytes(service.data(), service.size());
  return out;
}

std::string_view MultipleServiceErrorName(MultipleServiceError error) {
  switch (error) {
    case MultipleServiceError::Ok:
      return "ok";
    case MultipleServiceError::Short:
      return "packet shorter than its count of services";
    case MultipleServiceError::BadOffset:
      return "service offset out of the packet";
  }
  return "unknown packet error";
}

MultipleServiceError SplitMultipleServiceReply(std::span<const std::uint8_t> data,
                                               std::vector<std::span<const std::uint8_t>>& replies) {
  bytes::ByteReader reader(data);
  std::uint16_t count = 0;
  if (!reader.u16le(count) || reader.remaining() < 2u * count) return MultipleServiceError::Short;
  std::vector<std::uint16_t> offsets(count);
  for (std::uint16_t& offset : offsets) reader.u16le(offset);
  std::vector<std::span<const std::uint8_t>> split;
  split.reserve(count);
  const std::size_t tableEnd = 2u + 2u * count;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    const std::size_t begin = offsets[i];
    const std::size_t end = i + 1 < offsets.size() ? offsets[i + 1] : data.size();
    if (begin < tableEnd || begin > end || end > data.size()) return MultipleServiceError::BadOffset;
    split.push_back(data.subspan(begin, end - begin));
  }
  replies = std::move(split);
  return MultipleServiceError::Ok;
}

}  // namespace nx::enip
