// What both ROC drivers' information blocks hold alike: the framework's serial port (at most
// 100 channels; port 1, 9600 baud, 8 data bits, no parity, 1 stop bit), the five device pages
// from Tag Import Settings to Time Synchronization, and the flag bits: modem lines, device
// settings (in XML too), timing, tag generation, the idle port kept open, the encapsulation's
// idle connect, devices without an ID to edit, and the framework's automatic demotion.
#pragma once

#include "common/contract/driver_info.h"
#include "drivers/honeywell_roc/common/roc/pages/page_ids.h"
#include "drivers/vallib_3/driver_description.h"

namespace nx::roc::wiring {

inline constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagDeviceProperties | kDriverFlagTiming |
                                      kDriverFlagAutoTagGeneration | kDriverFlagKeepIdlePortOpen |
                                      kDriverFlagAutoDemotion | kDriverFlagDevicePropertiesXml |
                                      kDriverFlagEncapsulationIdleConnect | kDriverFlagNoDeviceId;
static_assert(kDriverFlags == 0x9C0D09);

// The port with a block buffer of `blockBytes`.
constexpr DriverPort SerialPort(DWORD blockBytes) {
  return {.interfaceType = kInterfaceFrameworkPort,
          .maxChannels = 100,
          .defaultComParams = {.nPort = 1,
                               .dwBaudRate = 9600,
                               .nDataBits = 8,
                               .cParity = 'N',
                               .nStopBits = 1,
                               .dwUseModem = 0,
                               .dwFlowControl = 0,
                               .dwReportErrors = 1},
          .blockBufferSize = blockBytes};
}

// The device wizard's first and last page.
inline constexpr DriverPages kDevicePages{
    .deviceWizardPages = 5,
    .device = {pages::kTagImportWizard, pages::kTagImportProperty, pages::kTimeSyncWizard, pages::kTimeSyncWizard}};

}  // namespace nx::roc::wiring
