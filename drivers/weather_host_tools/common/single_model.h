// What the drivers of hosts and tools share in the hooks that describe them: an information
// block with two device pages, and one model "N/A" with a string device ID and a list of
// address hints.
#pragma once

#include <span>

#include "common/contract/driver_info.h"
#include "common/values/datatype.h"
#include "platform/mfc/cstring.h"

class CModelInfo;

namespace nx::host_tools {

inline constexpr const WCHAR* kModelName = u"N/A";

struct DriverIdentity {
  UINT nameText;
  UINT familyNameText;  // 0: none
  DWORD interfaceType;
  DWORD driverId;
  DWORD familyId;
  // The wizard and property dialogs of the two device pages.
  DWORD firstWizardPage;
  DWORD firstPage;
  DWORD secondWizardPage;
  DWORD secondPage;
  DWORD flagsCleared;
  DWORD flagsSet;
};

// drv_GetDriverInfo: the block's fields from the identity, the names from the module's texts.
void FillDriverInfo(_tagDRIVERINFO& info, const DriverIdentity& identity);

struct ModelHint {
  const WCHAR* text;
  DATATYPE type;
};

// drv_GetModelIndex: 0 for the one model, -1 for any other name.
int SingleModelIndex(const WCHAR* modelName);

// drv_GetModelInfo of the one model: its name, a string ID with its default, the device limit
// and the hints, each with `hintFlag`.
void FillSingleModel(CModelInfo& info, int maxDevices, const WCHAR* defaultId, std::span<const ModelHint> hints,
                     bool hintFlag);

}  // namespace nx::host_tools
