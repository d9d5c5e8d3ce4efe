// The check of a Logix read/write reply, the CIP reply of a Multiple Service Packet behind the
// sequence count: a general status of 0 or 0x1E (an embedded service failed: its own status
// tells which), then exactly one embedded reply per tag plus the project check's, every
// count and offset checked against the reply before it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nx::cipnet {

struct LogixReplyCheck {
  bool accepted = false;
  std::uint8_t generalStatus = 0;
  std::uint16_t extendedStatus = 0;
  // The project check's reply first, then one per tag, in the request's order.
  std::vector<std::span<const std::uint8_t>> replies;
  std::string trace;
};

LogixReplyCheck CheckLogixDataReply(std::span<const std::uint8_t> reply, std::size_t tagCount);

}  // namespace nx::cipnet
