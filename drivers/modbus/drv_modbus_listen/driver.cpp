// The slave driver's hooks: its information block and models, address and device ID checks,
// settings objects, and the channel table that routes the channel hooks to the engine
// (engine.h).
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/modbus/drv_modbus_listen/addresses.h"
#include "drivers/modbus/drv_modbus_listen/engine.h"
#include "drivers/modbus/drv_modbus_listen/models.h"
#include "drivers/modbus/drv_modbus_listen/pages/slave_pages.h"
#include "drivers/modbus/drv_modbus_listen/settings.h"
#include "drivers/modbus/drv_modbus_listen/strings.h"
#include "drivers/modbus/drv_modbus_listen/tag_values.h"
#include "drivers/vallib_3/channel_context.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/driver_info_name.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/scan_hooks.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/resources/version.h"

using nx::modbus_listen::CModbusSlaveChannel;
using nx::modbus_listen::CModbusSlaveDeviceProp;
using nx::modbus_listen::ModbusUnsolSer_Channel_Prop;

namespace {

CDriverChannelTable<CModbusSlaveChannel> g_channels;

constexpr nx::resources::ModuleVersionRecord kVersion{
    .fileVersion = {1, 0, 0, 0},
    .productVersion = {1, 0, 0, 0},
    .productName = u"Modbus Unsolicited Serial",
    .fileDescription = u"Modbus Unsolicited Serial Driver",
    .internalName = u"drv_modbus_listen",
    .fileVersionText = u"1.0.0.0",
};
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

constexpr DWORD kDriverId = 3220;
constexpr DWORD kFamilyId = 9;
constexpr DWORD kMaxChannels = 100;
constexpr DWORD kClearedFlags = 0x40100;
constexpr DWORD kDriverFlags = 0x8823B;
constexpr DWORD kEncapsulationFlags = 0xA000;
constexpr DWORD kChannelPage = 30506;
constexpr DWORD kChannelWizardPage = 20506;
constexpr DWORD kDevicePage = 5000;
constexpr DWORD kDeviceWizardPage = 5050;
// One page each: the channel's time-outs and the device's memory.
constexpr WORD kChannelPageCount = 1;
constexpr WORD kDevicePageCount = 1;

CString Text(UINT textId) {
  CString text;
  text.LoadString(textId);
  return text;
}

nx::modbus_listen::AddressRules RulesOf(CDevice* device) {
  const nx::modbus_listen::SlaveDeviceSettings settings = nx::modbus_listen::SettingsOf(device);
  return {.zeroBased = settings.zeroBased,
          .allowedAddresses = settings.allowedAddresses,
          .danielsEnron = nx::modbus_listen::ModelOf(device) == nx::modbus_listen::Model::DanielsEnron};
}

}  // namespace

int drv_GetDriverInfo(_tagDRIVERINFO* info) {
  SetDriverInfoName(info->szName, Text(nx::modbus_listen::strings::kDriverName));
  SetDriverInfoName(info->szFamilyName, Text(nx::modbus_listen::strings::kFamilyName));
  info->dwInterfaceType = kInterfaceFrameworkPort;
  info->dwMaxChannels = kMaxChannels;
  info->dwNumModels = nx::modbus_listen::kModelCount;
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
  info->dwChannelPageIDs[0] = kChannelWizardPage;
  info->dwChannelPageIDs[1] = kChannelWizardPage;
  info->dwChannelPageIDs[2] = kChannelPage;
  info->dwChannelPageIDs[3] = kChannelPage;
  info->dwDevicePageIDs[0] = kDeviceWizardPage;
  info->dwDevicePageIDs[1] = kDeviceWizardPage;
  info->dwDevicePageIDs[2] = kDevicePage;
  info->dwDevicePageIDs[3] = kDevicePage;
  info->wNumDeviceWizardPages = kDevicePageCount;
  info->wServerWord = kChannelPageCount;
  DWORD flags = (info->dwFlags & ~kClearedFlags) | kDriverFlags;
  if (FwReadRegistryDword(u"EnableEthernetEncapsulation", 0) != 0) flags |= kEncapsulationFlags;
  info->dwFlags = flags;
  return 1;
}

int drv_GetModelIndex(const WCHAR* modelName) {
  const auto model = nx::modbus_listen::FindModel(modelName);
  return model ? static_cast<int>(*model) : -1;
}

int drv_GetModelInfo(int index, CModelInfo* info) {
  const auto model = nx::modbus_listen::ModelAt(index);
  if (!model || info == nullptr) return 0;
  nx::modbus_listen::FillModelInfo(*model, *info);
  return 1;
}

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return nx::modbus_listen::IsDeviceIdValid(deviceId) ? 1 : 0;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int&) {
  const nx::modbus_listen::AddressCheck result = nx::modbus_listen::CheckAddress(
      std::u16string_view(address, static_cast<std::size_t>(address.GetLength())), dataType, RulesOf(device));
  if (result.code != kAddressValid) return result.code;
  address = nx::modbus_listen::NormalForm(result.address).c_str();
  dataType = result.address.dataType;
  return kAddressValid;
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return new ModbusUnsolSer_Channel_Prop(channel, static_cast<ModbusUnsolSer_Channel_Prop*>(source));
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return new CModbusSlaveDeviceProp(device, static_cast<CModbusSlaveDeviceProp*>(source));
}

void drv_AssignChannelPropSheet(CDriverPageEntry* pageEntry) { nx::modbus_listen::pages::AssignChannelPage(pageEntry); }
int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) {
  return nx::modbus_listen::pages::AssignDevicePage(pageEntry) ? 1 : 0;
}
void drv_GetRuntimeFileDependencies(CStringArray*) {}

void drv_Start() { g_channels.Clear(); }
void drv_Stop() { g_channels.Clear(); }

int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  const bool arrayType = record->dataType >= kArrayDataTypeOffset;
  const int dataType = arrayType ? record->dataType - kArrayDataTypeOffset : record->dataType;
  const WCHAR* address = record->tag->GetAddress();
  const nx::modbus_listen::AddressCheck result = nx::modbus_listen::CheckAddress(address, dataType, RulesOf(device));
  const bool array = result.address.IsArray();
  if (result.code != kAddressValid || (arrayType && !array)) {
    CString deviceName;
    record->GetDeviceName(deviceName);
    FwLogMessage(framework_strings::kAddressNotValid, address, static_cast<const WCHAR*>(deviceName));
    return 0;
  }
  const nx::modbus_listen::SlaveDeviceSettings settings = nx::modbus_listen::SettingsOf(device);
  record->dataType = static_cast<DATATYPE>(result.address.dataType + (array ? kArrayDataTypeOffset : 0));
  record->flags.blockable = false;
  if (array) {
    record->flags.isArray = true;
    record->arrayRows = static_cast<WORD>(result.address.rows == 0 ? 1 : result.address.rows);
    record->arrayColumns = static_cast<WORD>(result.address.columns);
  }
  SetTagFields(*record, nx::modbus_listen::SlaveTagFields{.address = result.address,
                                                          .firstWordLow = settings.firstWordLow,
                                                          .firstDwordLow = settings.firstDwordLow});
  if (ModbusUnsolSer_Channel_Prop* prop = nx::modbus_listen::ChannelPropOf(record->context->GetChannel()))
    prop->AddTag();
  return 1;
}

void drv_ReleaseTag(CScanTag* record) {
  if (record->flags.blockRecord || record->context == nullptr) return;
  if (ModbusUnsolSer_Channel_Prop* prop = nx::modbus_listen::ChannelPropOf(record->context->GetChannel())) {
    prop->RemoveTag();
  }
}

NX_FORWARD_SLOT_HOOKS(g_channels)
