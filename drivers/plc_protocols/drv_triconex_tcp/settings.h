// The Triconex channel and device settings as the project stores them, each described once as a
// table of fields (its binary record and summary): the channel's network adapters, and the
// device's CM addresses, update period, time stamps, subscription interval and tag import. The
// XML form of a project keeps neither (their elements are left empty and read as the defaults).
#pragma once

#include <cstdint>
#include <string>

#include "drivers/kit/settings/settings_schema.h"

namespace nx::triconex {

struct TriconexChannelSettings {
  bool redundancy = false;
  std::u16string primaryAdapter = u"Default";
  std::u16string secondaryAdapter = u"Default";
};

struct TriconexDeviceSettings {
  std::uint32_t primaryCm = 0;  // first octet in the high byte
  std::uint32_t secondaryCm = 0;
  std::uint16_t periodMs = 1000;
  bool deviceTimestamp = false;
  std::uint16_t subscriptionS = 10;
  std::u16string importFile;
  std::u16string importNode = u"TRINODE";
  bool deviceSystemTags = false;
  bool driverSystemTags = false;
};

inline constexpr WORD kChannelSettingsVersion = 0;
inline constexpr WORD kDeviceSettingsVersion = 2;

const kit::Schema<TriconexChannelSettings>& ChannelSchema();
const kit::Schema<TriconexDeviceSettings>& DeviceSchema();

}  // namespace nx::triconex
