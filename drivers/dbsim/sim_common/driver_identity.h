// What the descriptions of the simulation drivers share: no framework port, 100 channels, one
// channel page (the item persistence page) and no device pages; the framework's automatic
// demotion off, properties kept in XML projects too.
#pragma once

#include "drivers/vallib_3/driver_description.h"

namespace nx::dbsim {

inline constexpr DWORD kSimMaxChannels = 100;
inline constexpr DWORD kSimDriverFlags = kDriverFlagChannelProperties | kDriverFlagDevicePropertiesXml;
static_assert(kSimDriverFlags == 0x80010);

// The first and the last channel page are the same one page: wizard form, sheet form.
constexpr DriverPages SimPages(DWORD wizardPage, DWORD sheetPage) {
  return {.channel = {wizardPage, sheetPage}, .channelWizardPages = 1, .device = {wizardPage, sheetPage}};
}

}  // namespace nx::dbsim
