// The OPC flags of a "TwinCAT PLC" symbol (adsFlags bits 3, 4 and 6): from the markings in its
// own comment (after a '~'), or, for a symbol without markings of its own, inherited from the
// symbols above it (its structure, the program's structures above that). Each symbol above gets
// one verdict per path in the device's compatibility map, fetched once with two sum requests of
// symbol information for the whole path; later tags find the verdicts there.
#pragma once

#include <string>

#include "drivers/twincat_optilogic/adsdrv/channel/compatibility_map.h"
#include "drivers/twincat_optilogic/adsdrv/settings/opc_settings.h"
#include "drivers/twincat_optilogic/adsdrv/transport/ads_calls.h"

class CScanTag;

namespace nx::adsdrv {

struct OpcOptions : OpcSettings {
  CompatibilityMap* map = nullptr;  // null: both options count as off
  bool Any() const { return map != nullptr && (onlyOpcVariables || respectOpcProperties); }
};

// Decides the tag's OPC flags the first time after its symbol's entry was read (`comment` its
// comment); 0, or the code of a failed fetch of the symbols above.
LONG DecideOpcFlags(AdsTarget& target, const OpcOptions& options, CScanTag& record, const std::string& comment);

// The tag's parent paths go from the map when the tag goes: the longest first, up to the first
// one present, never the top-level name.
void ForgetParentVerdicts(CompatibilityMap& map, const char* symbolName);

}  // namespace nx::adsdrv
