// What the drivers of hosts and tools share in their descriptions: 100 channels, two device
// pages, and one model "N/A" with a string device ID and a list of address hints.
#pragma once

#include <span>

#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_description.h"
#include "platform/mfc/cstring.h"

class CModelInfo;

namespace nx::host_tools {

inline constexpr DWORD kMaxChannels = 100;

// The two device pages: the wizard and property dialogs of the first, then of the second.
constexpr DriverPages TwoDevicePages(DWORD firstWizardPage, DWORD firstPage, DWORD secondWizardPage, DWORD secondPage) {
  return {.channel = {0, 0, firstWizardPage, firstPage},
          .deviceWizardPages = 2,
          .device = {0, 0, secondWizardPage, secondPage}};
}

struct ModelHint {
  const WCHAR* text;
  DATATYPE type;
};

inline constexpr WCHAR kModelName[] = u"N/A";

// The one model: its name, a string ID with its default, the device limit
// and the hints, each with `hintFlag`.
void FillSingleModel(CModelInfo& info, int maxDevices, const WCHAR* defaultId, std::span<const ModelHint> hints,
                     bool hintFlag);

}  // namespace nx::host_tools
