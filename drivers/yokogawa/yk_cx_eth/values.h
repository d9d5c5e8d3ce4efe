// A CX tag's value: from its block's record (measured values and alarms, channel alarm set
// points, a loop's SP and PID numbers, ramp rates, digital points), or from what the device said
// of itself (the model by the family, the log-in level, host name, serial number, communication
// data, the first and last numbers, tags, units, statuses, scales, precisions, the date and time
// of the last data, the last command reply, the device's address, and what a write-only item
// reads as). Nothing where the value is not known: a record of another number, a group whose
// numbers were not reported, an unknown family; the date and time not known yet are told apart.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>

#include "drivers/protocols/yokogawa/binary_data.h"
#include "drivers/yokogawa/yk_cx_eth/device_data.h"
#include "drivers/yokogawa/yk_cx_eth/tag_fields.h"

namespace nx::yokogawa::yk_cx_eth {

// The value of a block member from its record (the block's bytes from the tag's record on).
std::optional<double> BlockValue(const CxTagFields& tag, std::span<const std::uint8_t> record, const DeviceData& data);

// What the link keeps besides the device data.
struct LinkKept {
  std::optional<DataTime> lastData;
  std::string commandReply;
  std::string deviceId;
  int dateFormat = 0;
};

struct CachedValue {
  std::variant<std::monostate, double, std::string> value;  // none: not known
  bool outOfService = false;                                // the date and time before any data
};

CachedValue CachedCxValue(const CxTagFields& tag, const DeviceData& data, const LinkKept& kept);

}  // namespace nx::yokogawa::yk_cx_eth
