// What the hooks of the ODBC client drivers have in common: the information block (no port
// of the framework, 100 channels, the two models, the channel and device pages), the
// channel settings whose stored passwords a key beside the module seals, and tags attached
// to (and detached from) their devices' access objects.
#pragma once

#include <functional>

#include "common/contract/driver_info.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CCustomProp;
class CDevice;
class CScanTag;
class CTableObj;

namespace nx::odbc_common {

class CAccessManager;

struct DriverIdentity {
  CString name;
  DWORD driverId = 0;
  DWORD firstChannelPage = 0;
  DWORD lastChannelPage = 0;
  DWORD firstDevicePage = 0;
  DWORD lastDevicePage = 0;
  WORD deviceWizardPages = 0;
  DWORD familyId = 0;
  CString familyName;
};

void FillDriverInfo(_tagDRIVERINFO& info, const DriverIdentity& identity);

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
