// The driver information block of a simulation driver: no framework port, 100 channels,
// one channel page (the item persistence page) and no device pages.
#pragma once

#include "common/contract/driver_info.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::dbsim {

struct SimDriverIdentity {
  CString name;
  DWORD modelCount = 0;
  DWORD driverId = 0;
  DWORD wizardPage = 0;  // dialog of the channel page in the new-channel wizard
  DWORD sheetPage = 0;   // dialog of the channel page in the channel's properties
  DWORD familyId = 0;
  CString familyName;  // empty: left as the framework had it
};

// Fills the driver's values into a block that holds the framework's defaults.
void FillSimDriverInfo(_tagDRIVERINFO& info, const SimDriverIdentity& identity);

}  // namespace nx::dbsim
