// The XML group a device's clock synchronisation is kept in, "TimeDateSynchronization": exactly
// one of "Disabled" (empty), "IntervalMinutes" (the interval) or "AbsoluteTime" (the daily time
// as "hh:mm:ss", its seconds written as 00), then whatever elements the driver keeps beside them.
#pragma once

#include <cstdint>
#include <functional>

#include "drivers/kit/clock/clock_schedule.h"
#include "platform/win/types.h"

class IXmlFile;

namespace nx::kit {

struct SyncXml {
  SyncMethod method = SyncMethod::Disabled;
  std::uint32_t intervalMinutes = kMinIntervalMinutes;  // clamped to 5-1440 as it is read
  int hour = 0;
  int minute = 0;
  int second = 0;
};

enum class SyncXmlRead : std::uint8_t {
  NoGroup,   // the group is absent: nothing read
  Read,      // one of the three read
  NoMethod,  // the group holds none of the three
  BadTime,   // "AbsoluteTime" is no time of day
};

// The group under `element` into `values` (the method and its value only); `more` reads the
// driver's own elements of the group.
SyncXmlRead ReadSyncXml(IXmlFile* xml, void* element, const WCHAR* prefix, SyncXml& values,
                        const std::function<void(void* group)>& more = {});
// The group under `element`, then the driver's own elements (`more`); false when an element
// could not be written.
bool WriteSyncXml(IXmlFile* xml, void* element, const WCHAR* prefix, const SyncXml& values,
                  const std::function<bool(void* group)>& more = {});

}  // namespace nx::kit
