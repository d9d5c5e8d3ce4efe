// The reply of a physical read and the value taken from it, for a tag and route the input
// picks: the first byte gives the tag's CIP type, whether it is a String and whether its whole
// symbol was read, the next two the offset of its item in the symbol's data and its offset
// remainder, the rest is the embedded reply. The value is taken only from the reply's data.
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/ab_pccc/cipnet/tags/logix_tag_area.h"
#include "drivers/ab_pccc/cipnet/upload/physical_requests.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace {

constexpr std::uint8_t kTypes[] = {0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xCA, 0xCB, 0xD3};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nx::cipnet::PhysicalReply;
  if (size < 3) return 0;
  const std::uint8_t pick = data[0];
  nx::cipnet::PhysicalRoute route;
  route.addressing = (pick & 0x10) != 0 ? nx::cipnet::Addressing::Blocking : nx::cipnet::Addressing::NonBlocking;
  route.address.cipType = kTypes[pick & 0x7];
  route.address.dataOffset = data[1];
  route.address.offsetRemainder = data[2] & 0x3;
  if ((pick & 0x20) != 0) route.address.bitMask = 1u << (data[2] >> 5);
  CScanTag tag;
  tag.dataType = (pick & 0x8) != 0 ? DATATYPE_STRING : DATATYPE_LONG;
  nx::cipnet::AreaOf(tag).stringLength = static_cast<std::uint16_t>(data[2] >> 2);
  const PhysicalReply reply = nx::cipnet::ReadPhysicalReply(std::span<const std::uint8_t>(data + 3, size - 3));
  if (reply.kind != PhysicalReply::Kind::Data) return 0;
  if (reply.data.data() < data + 3 || reply.data.data() + reply.data.size() > data + size) __builtin_trap();
  nx::cipnet::DecodePhysicalValue(tag, route, reply.data);
  return 0;
}
