// What the hooks of the ODBC client drivers have in common: the description's parts (no port
// of the framework, 100 channels, the flags, the channel and device pages), the
// channel settings whose stored passwords a key beside the module seals, and tags attached
// to (and detached from) their devices' access objects.
#pragma once

#include <functional>

#include "drivers/dbsim/odbc_common/models.h"
#include "drivers/vallib_3/driver_description.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CCustomProp;
class CDevice;
class CScanTag;
class CTableObj;

namespace nx::odbc_common {

class CAccessManager;

inline constexpr DWORD kMaxChannels = 100;
// Device and channel pages and bit 12; no modem lines, connect time-out, timing,
// encapsulation or automatic demotion.
inline constexpr DWORD kDriverFlags =
    kDriverFlagDeviceProperties | kDriverFlagChannelProperties | kDriverFlagReserved12;
static_assert(kDriverFlags == 0x1018);

// The two models.
inline constexpr DriverModels kModels{.count = kModelCount, .index = ModelIndex, .fill = FillModelInfo};

// Two channel wizard pages from the first to the last; the device wizard's first and last.
constexpr DriverPages DriverPagesOf(DWORD firstChannelPage, DWORD lastChannelPage, DWORD firstDevicePage,
                                    DWORD lastDevicePage, WORD deviceWizardPages) {
  return {.channel = {firstChannelPage, 0, firstDevicePage, 0},
          .deviceWizardPages = deviceWizardPages,
          .channelWizardPages = 2,
          .device = {lastChannelPage, 0, lastDevicePage, 0}};
}

// drv_CreateChannelCustomProp: a copy of the source when one is given.
CCustomProp* NewChannelProp(CTableObj* channel, CCustomProp* source, const WCHAR* keyFileName);

// drv_ParseTagAddress: runs the driver's address check on a copy of the tag's address (with
// its element type and access); a refused tag is logged (2003). An accepted one is attached
// to its device's access object.
using AddressCheck = std::function<int(CDevice* device, CString& address, int& dataType, int& access)>;
bool AttachTag(CScanTag& record, const AddressCheck& check, CAccessManager& manager);
// The tag release hook: drops the references an attached tag holds.
void DetachTag(CScanTag& record, CAccessManager& manager);

}  // namespace nx::odbc_common
