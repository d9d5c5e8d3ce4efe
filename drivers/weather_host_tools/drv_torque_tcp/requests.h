// The requests the driver sends for each tag: a communication start, a read of a polled group,
// a subscription, or a write; each with the MID it sends, the revision, the data and the MID of
// the reply it expects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "drivers/weather_host_tools/drv_torque_tcp/tag_table.h"

namespace nx::torque {

enum class RequestKind : std::int8_t { Idle = -1, Read = 0, Write = 1, Start = 2, Subscribe = 3 };

// The revisions the device's settings ask for (0: none given).
struct Revisions {
  std::uint16_t vin = 0;
  std::uint16_t lastResult = 0;
  std::uint16_t oldResult = 0;
};

struct OutgoingRequest {
  std::uint32_t mid = 0;
  std::uint32_t revision = 0;
  std::string data;
  std::uint32_t expectedReply = 0;
};

// A written value: text, or a number taken as unsigned 32 bits.
struct WrittenValue {
  std::optional<std::u16string> text;
  std::uint32_t number = 0;
};

// The local time a clock set sends.
struct LocalTime {
  std::uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

OutgoingRequest StartRequest();
// The read of a polled group or the subscription of a subscription group; none for the others.
std::optional<OutgoingRequest> ReadRequest(TagGroup group, const Revisions& revisions);
// The write of tag `tag`; none when the tag takes no writes or the value is not valid for it.
std::optional<OutgoingRequest> WriteRequest(std::size_t tag, const WrittenValue& value, const Revisions& revisions,
                                            const LocalTime& now);

// The message of a request.
std::vector<std::uint8_t> MessageOf(const OutgoingRequest& request);

}  // namespace nx::torque
