// What the FINS serial drivers' information blocks and ID hook share: the flags, the one
// device page (the request size, as wizard and as property sheet) and the device ID check.
#pragma once

#include <string>

#include "common/contract/driver_info.h"
#include "drivers/omron_toyopuc_toshiba/common/fins_serial/pages/page_ids.h"
#include "drivers/omron_toyopuc_toshiba/common/fins_serial/serial_device_id.h"
#include "drivers/vallib_3/driver_description.h"
#include "platform/mfc/cstring_view.h"

namespace nx::omron::serial_pages {

// Modem lines, manual RTS, device settings (in XML too: the request size), timing and the
// encapsulation port.
inline constexpr DWORD kFinsSerialDriverFlags = kDriverFlagAutoDemotion | kDriverFlagModemLines | kDriverFlagRtsManual |
                                                kDriverFlagDeviceProperties | kDriverFlagTiming |
                                                kDriverFlagEncapsulation | kDriverFlagDevicePropertiesXml;
static_assert(kFinsSerialDriverFlags == 0xC210B);

inline constexpr DriverPages kRequestSizePages{
    .deviceWizardPages = 1,
    .device = {kRequestSizeWizard, kRequestSizeProperty, kRequestSizeWizard, kRequestSizeProperty}};

// drv_IsDeviceIDValid: 1 and the ID in its normal form when valid, else 0 (the ID kept).
inline int CheckFinsSerialDeviceId(CString& deviceId) {
  std::u16string id(ViewOf(deviceId));
  const int valid = CheckFinsSerialId(id);
  if (valid != 0) deviceId = CString(id.c_str());
  return valid;
}

}  // namespace nx::omron::serial_pages
