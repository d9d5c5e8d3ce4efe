// The texts of the new-device wizard's summary, built from the working device, and the names
// of the tag generation choices that the tag database page lists.
#pragma once

#include "platform/mfc/cstring.h"
#include "server/ui/device_sheets/device_sheet_ids.h"

namespace nx::ui::devices {

class CDriverPropertySheet;

// By `_tagAUTODBSTARTUP` and `_tagAUTODBACTION` value.
inline constexpr UINT kStartupTexts[] = {kTextStartupNever, kTextStartupAlways, kTextStartupFirstTime};
inline constexpr UINT kActionTexts[] = {kTextActionDeleteOnCreate, kTextActionOverwrite, kTextActionNoOverwrite,
                                        kTextActionNoOverwriteLog};

// The device's ID as the summary shows it: a numeric ID in its format with the format's
// name ("10 (Octal)" for 8 in octal), a string ID as it is with the driver's words for it on
// a line of its own, the no-ID text for models and drivers without IDs.
CString IdSummary(CDriverPropertySheet& sheet);
// Everything the wizard made of the device, with its channel and driver.
CString DeviceSummary(CDriverPropertySheet& sheet);

}  // namespace nx::ui::devices
