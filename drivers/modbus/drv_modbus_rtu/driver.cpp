// The Modbus serial driver's hooks: its information block and models, address and device ID
// checks, settings objects, and the channel table that routes the channel hooks to the
// engine (engine.h).
#include <algorithm>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/modbus/drv_modbus_rtu/addresses.h"
#include "drivers/modbus/drv_modbus_rtu/engine.h"
#include "drivers/modbus/drv_modbus_rtu/models.h"
#include "drivers/modbus/drv_modbus_rtu/pages/device_pages.h"
#include "drivers/modbus/drv_modbus_rtu/pages/page_ids.h"
#include "drivers/modbus/drv_modbus_rtu/scan_fields.h"
#include "drivers/modbus/drv_modbus_rtu/settings.h"
#include "drivers/modbus/drv_modbus_rtu/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/driver_info_name.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/resources/version.h"

using modbus_rtu::CModbusChannel;
using modbus_rtu::CModbusDeviceProp;

namespace {

CDriverChannelTable<CModbusChannel> g_channels;

constexpr nx::resources::ModuleVersionRecord kVersion{
    .fileVersion = {1, 0, 0, 0},
    .productVersion = {1, 0, 0, 0},
    .productName = u"Modbus Serial",
    .fileDescription = u"Modbus Serial Driver",
    .internalName = u"drv_modbus_rtu",
    .fileVersionText = u"1.0.0.0",
};
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

constexpr DWORD kDriverId = 3203;
constexpr DWORD kFamilyId = 9;
constexpr DWORD kMaxChannels = 100;
constexpr DWORD kBlockBufferSize = 252;
// Modem lines, manual RTS, device pages, timing, tag generation, encapsulation,
// inter-request delay and device settings in XML.
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagRtsManual | kDriverFlagDeviceProperties |
                               kDriverFlagTiming | kDriverFlagAutoTagGeneration | kDriverFlagEncapsulation |
                               kDriverFlagInterRequestDelay | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0xA250B);
// The device wizard's first and last page.
constexpr DWORD kFirstDeviceWizardPage = modbus_rtu::pages::kDataAccessWizard;
constexpr DWORD kLastDeviceWizardPage = modbus_rtu::pages::kErrorHandlingWizard;
constexpr WORD kDeviceWizardPages = 6;

CString Text(UINT textId) {
  CString text;
  text.LoadString(textId);
  return text;
}

std::optional<modbus_rtu::Model> ModelOfDevice(CDevice* device) {
  if (device == nullptr) return modbus_rtu::Model::Modbus;
  return modbus_rtu::FindModel(device->GetModel());
}

}  // namespace

int drv_GetDriverInfo(_tagDRIVERINFO* info) {
  SetDriverInfoName(info->szName, Text(modbus_rtu::strings::kDriverName));
  SetDriverInfoName(info->szFamilyName, Text(modbus_rtu::strings::kFamilyName));
  info->dwInterfaceType = kInterfaceFrameworkPort;
  info->dwMaxChannels = kMaxChannels;
  info->dwNumModels = modbus_rtu::kModelCount;
  info->DefaultComParams = _tagCOMPARAMS{.nPort = 1,
                                         .dwBaudRate = 9600,
                                         .nDataBits = 8,
                                         .cParity = 'E',
                                         .nStopBits = 1,
                                         .dwUseModem = 0,
                                         .dwFlowControl = kFlowNone,
                                         .dwReportErrors = 1};
  info->dwDriverID = kDriverId;
  info->dwFamilyID = kFamilyId;
  info->dwChannelPageIDs[2] = kFirstDeviceWizardPage;
  info->wNumDeviceWizardPages = kDeviceWizardPages;
  info->dwDevicePageIDs[2] = kLastDeviceWizardPage;
  info->dwFlags = (info->dwFlags & ~kDriverFlagChannelProperties) | kDriverFlags;
  info->dwBlockBufferSize = kBlockBufferSize;
  return 1;
}

int drv_GetModelIndex(const WCHAR* modelName) {
  const auto model = modbus_rtu::FindModel(modelName);
  return model ? static_cast<int>(*model) : -1;
}

int drv_GetModelInfo(int index, CModelInfo* info) {
  const auto model = modbus_rtu::ModelAt(index);
  if (!model || info == nullptr) return 0;
  modbus_rtu::FillModelInfo(*model, *info);
  return 1;
}

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return modbus_rtu::ParseDeviceId(deviceId) ? 1 : 0;
}

// The framework hands its own text to the check; a valid address is given back in its normal
// form through it.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  const modbus_rtu::AddressCheck result = modbus_rtu::CheckAddress(
      ModelOfDevice(device), modbus_rtu::SettingsOf(device),
      std::u16string_view(address, static_cast<std::size_t>(address.GetLength())), dataType, access);
  if (result.code != modbus_rtu::check::kValid) return result.code;
  address = modbus_rtu::NormalForm(result.address);
  dataType = result.address.dataType;
  access = result.address.access;
  return result.code;
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj*, CCustomProp*) { return nullptr; }

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return new CModbusDeviceProp(device, static_cast<CModbusDeviceProp*>(source));
}

void drv_AssignChannelPropSheet(CDriverPageEntry*) {}
int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return modbus_rtu::pages::AssignDevicePage(pageEntry); }
void drv_GetRuntimeFileDependencies(CStringArray*) {}

void drv_Start() {
  g_channels.Clear();
  modbus_rtu::SetIgnoreAddressErrors(std::min<DWORD>(FwReadRegistryDword(u"IgnoreADRErr", 0), 1) != 0);
  modbus_rtu::ReadOmniTextFolder();
}

void drv_Stop() { g_channels.Clear(); }

int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  const modbus_rtu::ModbusDeviceSettings settings = modbus_rtu::SettingsOf(device);
  int dataType = record->dataType >= kArrayDataTypeOffset ? record->dataType - kArrayDataTypeOffset : record->dataType;
  const WCHAR* address = record->tag->GetAddress();
  const modbus_rtu::AddressCheck result =
      modbus_rtu::CheckAddress(ModelOfDevice(device), settings, address, dataType, record->access);
  if (result.code != modbus_rtu::check::kValid) {
    CString deviceName;
    record->GetDeviceName(deviceName);
    FwLogMessage(framework_strings::kAddressNotValid, address, static_cast<const WCHAR*>(deviceName));
    return 0;
  }
  record->dataType = result.address.dataType;
  modbus_rtu::ApplyToRecord(modbus_rtu::LayOutTag(result.address, settings, device->GetDriverNum()), *record);
  return 1;
}

NX_FORWARD_SLOT_HOOKS(g_channels)
