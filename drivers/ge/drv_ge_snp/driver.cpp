// The SNP driver: its hooks, information block and slot table. Wiring only: the address check,
// models and settings are the GE serial drivers' shared code, the channel engine lives beside.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "drivers/ge/common/serial/device_prop.h"
#include "drivers/ge/common/serial/models.h"
#include "drivers/ge/common/serial/serial_hooks.h"
#include "drivers/ge/drv_ge_snp/engine.h"
#include "drivers/ge/drv_ge_snp/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"

namespace {

namespace strings = nx::ge::snp::strings;
using nx::ge::CGeSerialDeviceProp;

CDriverChannelTable<nx::ge::CSnpChannel> g_channels;

// Modem lines, device settings (in XML too), timing, automatic tag generation and the
// framework's automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagDeviceProperties | kDriverFlagTiming |
                               kDriverFlagAutoTagGeneration | kDriverFlagDevicePropertiesXml | kDriverFlagAutoDemotion;
static_assert(kDriverFlags == 0xC0509);

constexpr int kModelCount = 14;

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"drv_ge_snp", u"GE SNP Serial Driver", u"drv_ge_snp"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3218, .familyId = 10},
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
    .flags = kDriverFlags,
    .models = {.count = kModelCount,
               .index = [](const WCHAR* name) { return name != nullptr ? nx::ge::GeSerialModelIndex(name) : -1; },
               .fill = nx::ge::FillGeSerialModelInfo},
    .channels = &g_channels};

int drv_IsDeviceIDValid(CChannel*, const WCHAR* modelName, CString& deviceId, CString*) {
  return nx::ge::GeSerialIsDeviceIdValid(modelName, deviceId);
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return nx::ge::GeSerialIsAddressValid(device, address, dataType, access);
}

int drv_ParseTagAddress(CScanTag* record) { return nx::ge::GeSerialParseTagAddress(record); }

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CGeSerialDeviceProp>(
      device, source,
      nx::ge::GeSerialSummaryTexts{.importFile = strings::kSummaryImportFile,
                                   .descriptions = strings::kSummaryDescriptions});
}

NX_FORWARD_SLOT_HOOKS(g_channels)
