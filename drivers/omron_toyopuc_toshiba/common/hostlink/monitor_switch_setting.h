// The setting of the drivers that write over a Host Link line: whether a write the controller
// refuses in RUN mode switches it to MONITOR mode, once per write. It is the optional XML
// element "SwitchToMonitorMode" (on when absent; no place in the binary record), fixed while
// the device is in use; the device summary shows it with the driver's own two texts.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/settings_schema.h"

namespace nx::omron {

template <class S>
constexpr kit::Field<S> MonitorSwitchField(std::int32_t S::*member, UINT onText, UINT offText) {
  return kit::Member(member)
      .InXml(kit::XmlKind::Bool, nullptr, u"SwitchToMonitorMode")
      .WhenAbsent(kit::Absent::Default, kit::Absent::Default)
      .WhileInUse()
      .Choice(onText, offText);
}

}  // namespace nx::omron
