// The Modbus ASCII driver's hooks: its information block and models, address and device ID
// checks, settings objects and pages, and the channel table that routes the channel hooks to
// the engine (engine.h).
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/modbus/drv_modbus_ascii/addresses.h"
#include "drivers/modbus/drv_modbus_ascii/engine.h"
#include "drivers/modbus/drv_modbus_ascii/models.h"
#include "drivers/modbus/drv_modbus_ascii/pages/device_pages.h"
#include "drivers/modbus/drv_modbus_ascii/pages/page_ids.h"
#include "drivers/modbus/drv_modbus_ascii/settings.h"
#include "drivers/modbus/drv_modbus_ascii/strings.h"
#include "drivers/modbus/drv_modbus_ascii/tag_layout.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/driver_info_name.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/resources/version.h"

using modbus_ascii::CModbusAsciiChannel;
using modbus_ascii::CModbusAsciiDeviceProp;

namespace {

CDriverChannelTable<CModbusAsciiChannel> g_channels;

constexpr nx::resources::ModuleVersionRecord kVersion{
    .fileVersion = {1, 0, 0, 0},
    .productVersion = {1, 0, 0, 0},
    .productName = u"Modbus Ascii Serial",
    .fileDescription = u"Modbus Ascii Serial Driver",
    .internalName = u"drv_modbus_ascii",
    .fileVersionText = u"1.0.0.0",
};
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

constexpr DWORD kDriverId = 3217;
constexpr DWORD kFamilyId = 9;
constexpr DWORD kMaxChannels = 100;
// The RTU driver's flags without the inter-request delay.
constexpr DWORD kDriverFlags = 0x8250B;
constexpr WORD kDeviceWizardPages = 4;

modbus_ascii::Model ModelOfDevice(CDevice* device) { return modbus_ascii::ModelOf(device); }

}  // namespace

int drv_GetDriverInfo(_tagDRIVERINFO* info) {
  CString name;
  name.LoadString(modbus_ascii::strings::kDriverName);
  SetDriverInfoName(info->szName, name);
  CString family;
  family.LoadString(modbus_ascii::strings::kFamilyName);
  SetDriverInfoName(info->szFamilyName, family);
  info->dwInterfaceType = kInterfaceFrameworkPort;
  info->dwMaxChannels = kMaxChannels;
  info->dwNumModels = modbus_ascii::kModelCount;
  info->DefaultComParams = _tagCOMPARAMS{.nPort = 1,
                                         .dwBaudRate = 9600,
                                         .nDataBits = 7,
                                         .cParity = 'E',
                                         .nStopBits = 1,
                                         .dwUseModem = 0,
                                         .dwFlowControl = kFlowNone,
                                         .dwReportErrors = 1};
  info->dwDriverID = kDriverId;
  info->dwFamilyID = kFamilyId;
  info->dwChannelPageIDs[2] = modbus_ascii::pages::kFirstWizardPage;
  info->wNumDeviceWizardPages = kDeviceWizardPages;
  info->dwDevicePageIDs[2] = modbus_ascii::pages::kLastWizardPage;
  info->dwFlags = (info->dwFlags & ~kDriverFlagChannelProperties) | kDriverFlags;
  return 1;
}

int drv_GetModelIndex(const WCHAR* modelName) {
  const auto model = modbus_ascii::FindModel(modelName);
  return model ? static_cast<int>(*model) : -1;
}

int drv_GetModelInfo(int index, CModelInfo* info) {
  const auto model = modbus_ascii::ModelAt(index);
  if (!model || info == nullptr) return 0;
  modbus_ascii::FillModelInfo(*model, *info);
  return 1;
}

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return modbus_ascii::ParseDeviceId(deviceId) ? 1 : 0;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  const modbus_ascii::AddressCheck result = modbus_ascii::CheckAddress(
      ModelOfDevice(device), modbus_ascii::SettingsOf(device),
      std::u16string_view(address, static_cast<std::size_t>(address.GetLength())), dataType, access);
  if (result.code != kAddressValid) return result.code;
  address = modbus_ascii::NormalForm(result.address);
  dataType = result.address.dataType;
  access = result.address.access;
  return kAddressValid;
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj*, CCustomProp*) { return nullptr; }

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return new CModbusAsciiDeviceProp(device, static_cast<CModbusAsciiDeviceProp*>(source));
}

void drv_AssignChannelPropSheet(CDriverPageEntry*) {}
int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return modbus_ascii::pages::AssignDevicePage(pageEntry); }
void drv_GetRuntimeFileDependencies(CStringArray*) {}

void drv_Start() { g_channels.Clear(); }
void drv_Stop() { g_channels.Clear(); }

int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  const modbus_ascii::AsciiDeviceSettings settings = modbus_ascii::SettingsOf(device);
  const bool arrayType = record->dataType >= kArrayDataTypeOffset;
  const int dataType = arrayType ? record->dataType - kArrayDataTypeOffset : record->dataType;
  const WCHAR* address = record->tag->GetAddress();
  const modbus_ascii::AddressCheck result =
      modbus_ascii::CheckAddress(ModelOfDevice(device), settings, address, dataType, record->access);
  if (result.code != kAddressValid || (arrayType && !result.address.IsArray())) {
    CString deviceName;
    record->GetDeviceName(deviceName);
    FwLogMessage(framework_strings::kAddressNotValid, address, static_cast<const WCHAR*>(deviceName));
    return 0;
  }
  record->dataType =
      static_cast<DATATYPE>(result.address.dataType + (result.address.IsArray() ? kArrayDataTypeOffset : 0));
  modbus_ascii::LayOutTag(result.address, settings, device->GetDriverNum(), *record);
  return 1;
}

NX_FORWARD_SLOT_HOOKS(g_channels)
