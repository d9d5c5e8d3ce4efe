// The UDC serial driver: its hooks, information block, model and slot table. The address
// analysis is address.h, the channel object engine.h.
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/honeywell_roc/hw_udc_ser/address.h"
#include "drivers/honeywell_roc/hw_udc_ser/device_settings.h"
#include "drivers/honeywell_roc/hw_udc_ser/engine.h"
#include "drivers/honeywell_roc/hw_udc_ser/models.h"
#include "drivers/honeywell_roc/hw_udc_ser/pages/device_pages.h"
#include "drivers/honeywell_roc/hw_udc_ser/strings.h"
#include "drivers/honeywell_roc/hw_udc_ser/tag_fields.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_log.h"

namespace {

using namespace nx::udc_ser;

constexpr int kMaxChannels = 100;
constexpr DWORD kDriverId = 3248;
constexpr DWORD kFamilyId = 13;
// Modem lines, manual RTS, device pages, timing, the encapsulation port and device settings
// in XML, with the framework's automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagRtsManual | kDriverFlagDeviceProperties |
                               kDriverFlagTiming | kDriverFlagEncapsulation | kDriverFlagAutoDemotion |
                               kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0xC210B);
constexpr DWORD kFirstWizardPage = 5100;
constexpr DWORD kFirstPropertyPage = 5101;
constexpr DWORD kLastWizardPage = 5050;
constexpr DWORD kLastPropertyPage = 5000;
constexpr WORD kDevicePages = 2;

CDriverChannelTable<CUdcSerChannel, kMaxChannels> g_channels;

SerialRules RulesOf(CDevice* device) {
  const UdcSerSettings s = SettingsOf(device);
  return {.zeroBased = s.zeroBased,
          .modelKnown = device == nullptr || IsOwnModel(device->GetModel()),
          .outputBlock = s.outputBlock,
          .inputBlock = s.inputBlock,
          .internalBlock = s.internalBlock,
          .holdingBlock = s.holdingBlock};
}

bool FillModel(int index, CModelInfo& info) {
  if (index != 0) return false;
  FillModelInfo(info);
  return true;
}

int ModelIndex(const WCHAR* name) { return name != nullptr && IsOwnModel(name) ? 0 : -1; }

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Honeywell UDC", u"Honeywell UDC Serial Driver", u"hw_udc_ser"),
    .identity = {.name = strings::kDriverName,
                 .family = strings::kFamilyName,
                 .driverId = kDriverId,
                 .familyId = kFamilyId},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = kMaxChannels,
             .defaultComParams =
                 {.nPort = 1, .dwBaudRate = 9600, .nDataBits = 8, .cParity = 'N', .nStopBits = 1, .dwFlowControl = 0}},
    .pages = {.channel = {0, 0, kFirstWizardPage, kFirstPropertyPage},
              .deviceWizardPages = kDevicePages,
              .device = {0, 0, kLastWizardPage, kLastPropertyPage}},
    .flags = kDriverFlags,
    .models = {.count = 1, .index = ModelIndex, .fill = FillModel},
    .channels = &g_channels};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const std::u16string_view text(static_cast<const WCHAR*>(deviceId), deviceId.GetLength());
  return nx::kit::ParseStation(text, kMinDeviceId, kMaxDeviceId, 0) ? 1 : 0;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  const SerialAddress a = AnalyseSerialAddress(
      std::u16string_view(static_cast<const WCHAR*>(address), address.GetLength()), RulesOf(device), dataType, access);
  if (a.code == kAddressValid) {
    dataType = a.dataType;
    access = a.access;
  }
  return a.code;
}

int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  const UdcSerSettings settings = SettingsOf(device);
  const WCHAR* text = record->tag->GetAddress();
  const SerialAddress a = AnalyseSerialAddress(text != nullptr ? text : u"", RulesOf(device),
                                               nx::kit::ScalarType(record->dataType), record->access);
  if (a.code != kAddressValid) {
    LogTagAddressNotValid(*record, text);
    return 0;
  }
  PlaceTag(a, settings.firstWordLow, settings.zeroBased, device->GetDriverNum(), *record);
  return 1;
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CUdcSerDeviceSettings>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::udc_ser::pages::AssignDevicePage(entry); }

void drv_Start() {}

void drv_Stop() {}

NX_KIT_SLOT_HOOKS(g_channels)
