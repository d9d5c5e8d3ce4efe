// A BACnet device's ID: its network number (1 to 65534), a full stop and its device instance
// (0 to 4194303), such as 1.1001. No blanks before or inside; trailing white space is allowed.
// IDs are unique within a channel.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/mfc/cstring.h"

class CChannel;
class CDevice;

namespace nx::bacnet {

struct DeviceId {
  std::uint16_t network = 0;
  std::uint32_t instance = 0;
  bool operator==(const DeviceId&) const = default;
};

std::optional<DeviceId> ParseDeviceId(std::u16string_view text);

// Another device of `channel` (`device`'s own when null) with the same ID text (compared
// exactly), or null.
CDevice* FindDuplicateDeviceId(CDevice& device, CChannel* channel = nullptr);
// Message 2513 about the two devices and their channel (`device`'s own when null).
CString DuplicateDeviceIdMessage(CDevice& device, CDevice& other, CChannel* channel = nullptr);

}  // namespace nx::bacnet
