// The Westronics serial driver: its hooks, information block, models and slot table. The
// address check is the family's (common/westronics), the channel object engine.h.
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/plc_protocols/common/westronics/address_check.h"
#include "drivers/plc_protocols/common/westronics/address_hints.h"
#include "drivers/plc_protocols/common/westronics/address_hooks.h"
#include "drivers/plc_protocols/common/westronics/models.h"
#include "drivers/plc_protocols/drv_westronics_serial/engine.h"
#include "drivers/plc_protocols/drv_westronics_serial/pages/device_pages.h"
#include "drivers/plc_protocols/drv_westronics_serial/settings.h"
#include "drivers/plc_protocols/drv_westronics_serial/strings.h"
#include "drivers/plc_protocols/drv_westronics_serial/tag_fields.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace {

using namespace nx::westronics_serial;
namespace westronics = nx::westronics;

constexpr westronics::Grammar kGrammar = westronics::Grammar::Serial;
constexpr int kMaxChannels = 100;
constexpr int kMinDeviceId = 1;
constexpr int kMaxDeviceId = 255;
constexpr int kMaxDevicesPerChannel = 31;
constexpr DWORD kDriverId = 3265;
constexpr DWORD kFamilyId = 8;
// Modem lines, manual RTS, device pages, timing and the encapsulation port, with the framework's
// automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagRtsManual | kDriverFlagDeviceProperties |
                               kDriverFlagTiming | kDriverFlagReserved12 | kDriverFlagEncapsulation |
                               kDriverFlagAutoDemotion;
static_assert(kDriverFlags == (0x310B | kDriverFlagAutoDemotion));

constexpr WORD kDevicePages = 2;
constexpr DWORD kFirstWizardPage = 5205;
constexpr DWORD kLastWizardPage = 5207;
constexpr DWORD kFirstPropertyPage = 5105;
constexpr DWORD kLastPropertyPage = 5107;

CDriverChannelTable<CWestronicsSerialChannel, kMaxChannels> g_channels;

westronics::DeviceRules RulesOf(CDevice* device) {
  const SerialSettings s = SettingsOf(device);
  return {.model = westronics::DeviceModelOf(kGrammar, device),
          .oneBy32 = s.oneBy32,
          .outputBlock = s.outputBlock,
          .inputBlock = s.inputBlock,
          .internalBlock = s.internalBlock,
          .holdingBlock = s.holdingBlock};
}

int FindModel(const WCHAR* name) { return westronics::ModelIndex(kGrammar, name); }

bool FillModel(int index, CModelInfo& info) {
  const std::optional<westronics::Model> model = westronics::ModelAt(kGrammar, index);
  if (!model) return false;
  info.SetName(westronics::ModelName(*model));
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(kMinDeviceId);
  info.SetMaxID(kMaxDeviceId);
  info.SetDefID(kMinDeviceId);
  info.SetMaxDevices(kMaxDevicesPerChannel);
  westronics::AddAddressHints(info, *model, kGrammar);
  return true;
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Thermo Westronics Serial", u"Thermo Westronics Serial Driver", u"drv_westronics_serial"),
    .identity = {.name = strings::kDriverName,
                 .family = strings::kFamilyName,
                 .driverId = kDriverId,
                 .familyId = kFamilyId},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = kMaxChannels,
             .defaultComParams =
                 {.nPort = 1, .dwBaudRate = 9600, .nDataBits = 8, .cParity = 'N', .nStopBits = 1, .dwReportErrors = 1}},
    .pages = {.deviceWizardPages = kDevicePages,
              .device = {kFirstWizardPage, kLastWizardPage, kFirstPropertyPage, kLastPropertyPage}},
    .flags = kDriverFlags,
    .models = {.count = westronics::kModelCount, .index = FindModel, .fill = FillModel},
    .channels = &g_channels};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const std::u16string_view text(static_cast<const WCHAR*>(deviceId), deviceId.GetLength());
  return nx::kit::ParseStation(text, kMinDeviceId, kMaxDeviceId, 0) ? 1 : 0;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return westronics::ValidateAddress(kGrammar, RulesOf(device), address, dataType, access);
}

int drv_ParseTagAddress(CScanTag* record) {
  const std::optional<westronics::CheckedAddress> a =
      westronics::CheckStoredAddress(kGrammar, RulesOf(record->device), *record);
  if (a) PlaceTag(*a, record->device->GetDriverNum(), *record);
  return a ? 1 : 0;
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CWestronicsSerialSettings>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return pages::AssignDevicePage(entry); }

void drv_Start() {}

void drv_Stop() {}

NX_KIT_SLOT_HOOKS(g_channels)
