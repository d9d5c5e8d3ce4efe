// What the SNP and SNPX modules share of their description: the port and its serial defaults,
// the device page, the flags and the models. Their common hooks (the address check, a tag's scan-tag fields, the
// device ID rule and the device settings) are serial_driver_hooks.cpp, built into each module.
#pragma once

#include "drivers/ge/common/serial/device_id.h"
#include "drivers/ge/common/serial/device_prop.h"
#include "drivers/ge/common/serial/models.h"
#include "drivers/ge/common/serial/pages/page_ids.h"
#include "drivers/vallib_3/driver_description.h"

namespace nx::ge {

// Modem lines, device settings (in XML too), timing, automatic tag generation and the
// framework's automatic demotion.
inline constexpr DWORD kGeSerialDriverFlags = kDriverFlagModemLines | kDriverFlagDeviceProperties | kDriverFlagTiming |
                                              kDriverFlagAutoTagGeneration | kDriverFlagDevicePropertiesXml |
                                              kDriverFlagAutoDemotion;
static_assert(kGeSerialDriverFlags == 0xC0509);

inline constexpr int kGeSerialModelCount = 14;

inline int GeSerialModelIndexOf(const WCHAR* name) { return name != nullptr ? GeSerialModelIndex(name) : -1; }

constexpr DriverDescription GeSerialDriverDescription(nx::resources::ModuleVersionRecord version,
                                                      DriverIdentity identity, CChannelSlots* channels) {
  return {.version = version,
          .identity = identity,
          .port = {.interfaceType = kInterfaceFrameworkPort,
                   .maxChannels = 100,
                   .defaultComParams = {.nPort = 1,
                                        .dwBaudRate = 19200,
                                        .nDataBits = 8,
                                        .cParity = 'O',
                                        .nStopBits = 1,
                                        .dwUseModem = 0,
                                        .dwFlowControl = kFlowRtsAlways,
                                        .dwReportErrors = 1}},
          .pages = {.deviceWizardPages = 1,
                    .device = {pages::kImportWizard, pages::kImportWizard, pages::kImportSheet, pages::kImportSheet}},
          .flags = kGeSerialDriverFlags,
          .models = {.count = kGeSerialModelCount, .index = GeSerialModelIndexOf, .fill = FillGeSerialModelInfo},
          .channels = channels,
          .deviceIdHint = kGeSerialDeviceIdHint};
}

// The module's own texts of the device summary (its driver.cpp defines it).
GeSerialSummaryTexts DeviceSummaryTexts();

}  // namespace nx::ge
