// The Modbus Ethernet driver: its hooks, information block and slot table. Wiring only: the
// address checks, settings and request machinery live in the files beside it.
#include <algorithm>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/modbus/drv_modbus_tcp/addresses.h"
#include "drivers/modbus/drv_modbus_tcp/channel_slots.h"
#include "drivers/modbus/drv_modbus_tcp/decode.h"
#include "drivers/modbus/drv_modbus_tcp/device_context.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/resources/string_table.h"
#include "platform/resources/version.h"

namespace {

using namespace nx::modbus_tcp;

ChannelSlots g_channels;
DriverOptions g_options;

constexpr nx::resources::ModuleVersionRecord kVersion{
    .fileVersion = {1, 0, 0, 0},
    .productVersion = {1, 0, 0, 0},
    .productName = u"Modbus Ethernet",
    .fileDescription = u"Modbus Ethernet Driver",
    .internalName = u"drv_modbus_tcp",
    .fileVersionText = u"1.0.0.0",
};
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

constexpr UINT kMsgDriverName = 4513;
constexpr UINT kMsgFamilyName = 4518;
constexpr UINT kMsgDefaultDeviceId = 4531;
constexpr UINT kMsgAddressNotValid = 2003;
constexpr UINT kMsgStarted = 3500;
constexpr UINT kMsgStopped = 3501;

constexpr DWORD kDriverId = 3233;
constexpr DWORD kFamilyId = 9;
constexpr DWORD kMaxChannels = 256;
constexpr DWORD kBlockBufferSize = 250;
constexpr DWORD kFlagsSet = 0x580 | 0xA0218;

std::u16string OwnString(UINT id) { return nx::resources::LoadStringOfModuleAt(&g_channels, id).value_or(u""); }

void CopyName(WCHAR (&field)[kDriverNameUnits], const std::u16string& name) {
  const std::size_t units = std::min(name.size(), kDriverNameUnits - 1);
  std::copy_n(name.begin(), units, field);
  field[units] = 0;
}

DeviceContext ContextOf(CDevice* device) {
  DeviceContext context;
  context.model = ModelOf(device);
  context.settings = DeviceSettingsOf(device);
  const std::optional<DeviceId> id =
      ParseDeviceId(device != nullptr && device->GetStringId() != nullptr ? device->GetStringId() : u"");
  context.kind = id ? KindOfDevice(context.model, *id, ThisComputer())
                    : (context.model == Model::Mailbox ? DeviceKind::Mailbox : DeviceKind::Remote);
  return context;
}

}  // namespace

int drv_GetDriverInfo(_tagDRIVERINFO* info) {
  CopyName(info->szName, OwnString(kMsgDriverName));
  CopyName(info->szFamilyName, OwnString(kMsgFamilyName));
  info->dwInterfaceType = kInterfaceEthernet;
  info->dwMaxChannels = kMaxChannels;
  info->dwNumModels = kModelCount;
  info->dwDriverID = kDriverId;
  info->dwFamilyID = kFamilyId;
  info->dwBlockBufferSize = kBlockBufferSize;
  info->dwFlags = (info->dwFlags & ~DWORD{1}) | kFlagsSet;
  info->dwChannelPageIDs[0] = 20496;
  info->dwChannelPageIDs[1] = 30496;
  info->dwChannelPageIDs[2] = 5205;
  info->dwChannelPageIDs[3] = 0;
  info->wNumDeviceWizardPages = 7;
  info->wServerWord = 1;
  info->dwDevicePageIDs[0] = 20496;
  info->dwDevicePageIDs[1] = 30496;
  info->dwDevicePageIDs[2] = 5211;
  info->dwDevicePageIDs[3] = 0;
  return 1;
}

int drv_GetModelIndex(const WCHAR* modelName) { return modelName != nullptr ? ModelIndex(modelName) : -1; }

int drv_GetModelInfo(int index, CModelInfo* info) {
  if (index < 0 || index >= kModelCount || info == nullptr) return 0;
  const std::u16string name(kModelNames[static_cast<std::size_t>(index)]);
  info->SetName(name.c_str());
  info->SetIDType(CModelInfo::IDTYPE_STRING);
  info->SetDefStringID(OwnString(kMsgDefaultDeviceId).c_str());
  info->SetMaxDevices(kMaxDevicesPerChannel);
  info->SetMinInterRequestDelayMS(0);
  info->SetMaxInterRequestDelayMS(kMaxInterRequestDelayMs);
  info->SetDefInterRequestDelayMS(0);
  return 1;
}

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const std::optional<DeviceId> id = ParseDeviceId(std::u16string_view(static_cast<const WCHAR*>(deviceId), deviceId.GetLength()));
  if (!id) return 0;
  deviceId = CString(id->normalForm.c_str());
  return 1;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckAddress(address, ContextOf(device), dataType, access).code;
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj*, CCustomProp*) { return nullptr; }
CCustomProp* drv_CreateDeviceCustomProp(CTableObj*, CCustomProp*) { return nullptr; }
void drv_AssignChannelPropSheet(CDriverPageEntry*) {}
int drv_AssignDevicePropSheet(CDriverPageEntry*) { return 0; }
void drv_GetRuntimeFileDependencies(CStringArray*) {}

void drv_Start() {
  g_channels.Clear();
  g_options.enableErrorRetry = FwReadRegistryDword(u"EnableErrorRetry", 0) != 0;
  FwLogMessage(kMsgStarted);
}

void drv_Stop() {
  g_channels.Clear();
  FwLogMessage(kMsgStopped);
}

int drv_CreateChannel(CChannelContext* context, CChannel* channel) {
  return g_channels.Create(context, channel, g_options);
}

void drv_DeleteChannel(int slot) { g_channels.Delete(slot); }

void drv_Tick(int slot, DWORD) {
  g_channels.With(slot, [](ChannelEngine& engine) { engine.Tick(); });
}

void drv_ReceiveByte(int, BYTE, DWORD) {}

// Runs on the thread that completes a block read, which may hold a worker's lock: it needs
// nothing but the record, so it takes no lock of the driver's.
void drv_DecodeTagValue(int, CScanTag* record) {
  if (record != nullptr) DecodeTagValue(*record);
}

void drv_AutoGenerateTagDatabase(int, CDevice*) {}

int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  const DeviceContext context = ContextOf(device);
  int dataType = record->dataType >= DATATYPE_STRING_ARRAY ? record->dataType - DATATYPE_STRING_ARRAY : record->dataType;
  int access = record->access;
  const AddressCheck check = CheckAddress(record->tag->GetAddress(), context, dataType, access);
  const bool arrayMatches = check.isArray == (record->dataType >= DATATYPE_STRING_ARRAY);
  if (check.code != kAddressValid || !arrayMatches) {
    CString name;
    record->GetDeviceName(name);
    FwLogMessage(kMsgAddressNotValid, record->tag->GetAddress(), static_cast<const WCHAR*>(name));
    return 0;
  }
  PlaceInBlocks(check, static_cast<DATATYPE>(dataType), context.settings, device->GetDriverNum(), *record);
  return 1;
}
