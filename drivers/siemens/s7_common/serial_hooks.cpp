/*
 * Parses a device ID as a station number and compares it with the channel's own station. An ID
 * that does not parse returns 0 and leaves the text alone, so only the conflict writes a message.
 */
#include "drivers/siemens/s7_common/serial_hooks.h"

#include <string>

#include "common/contract/channel.h"
#include "drivers/kit/text/device_id.h"
#include "platform/resources/string_table.h"

namespace nx::s7common {

int CheckStationId(CChannel* channel, const CString& deviceId, const StationRules& rules, CString* errorText) {
  const auto id = kit::ParseStation(ViewOf(deviceId), 0, rules.highest);
  if (!id) return 0;
  if (static_cast<int>(*id) != rules.channelStation) return 1;
  if (errorText != nullptr && channel != nullptr) {
    const CString format(resources::LoadStringOfModuleAt(rules.module, rules.conflictMessage).value_or(u"").c_str());
    errorText->Format(static_cast<const WCHAR*>(format), channel->GetName());
  }
  return 0;
}

}  // namespace nx::s7common
