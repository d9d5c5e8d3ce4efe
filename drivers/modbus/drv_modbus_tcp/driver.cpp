// The Modbus Ethernet driver: its hooks, information block and slot table. Wiring only: the
// address checks, settings and request machinery live in the files beside it.
#include <algorithm>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "common/xml/xml_file.h"
#include "drivers/modbus/drv_modbus_tcp/addresses.h"
#include "drivers/modbus/drv_modbus_tcp/channel_prop.h"
#include "drivers/modbus/drv_modbus_tcp/decode.h"
#include "drivers/modbus/drv_modbus_tcp/device_context.h"
#include "drivers/modbus/drv_modbus_tcp/device_id_change.h"
#include "drivers/modbus/drv_modbus_tcp/device_prop.h"
#include "drivers/modbus/drv_modbus_tcp/engine.h"
#include "drivers/modbus/drv_modbus_tcp/global_settings.h"
#include "drivers/modbus/drv_modbus_tcp/model_hints.h"
#include "drivers/modbus/drv_modbus_tcp/pages/driver_pages.h"
#include "drivers/modbus/drv_modbus_tcp/pages/page_ids.h"
#include "drivers/modbus/drv_modbus_tcp/slave/driver_slave.h"
#include "drivers/modbus/drv_modbus_tcp/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/driver_info_name.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/resources/string_table.h"
#include "platform/resources/version.h"

namespace {

using namespace nx::modbus_tcp;

constexpr DWORD kMaxChannels = 256;

CDriverChannelTable<ChannelEngine, kMaxChannels> g_channels;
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

constexpr DWORD kDriverId = 3233;
constexpr DWORD kFamilyId = 9;
constexpr DWORD kBlockBufferSize = 250;
constexpr WORD kDeviceWizardPages = 7;
constexpr WORD kChannelWizardPages = 1;
// Connect time-out, timing, tag generation, device and channel pages, inter-request delay
// and device settings in XML.
constexpr DWORD kDriverFlags = kDriverFlagConnectTimeout | kDriverFlagTiming | kDriverFlagAutoTagGeneration |
                               kDriverFlagDeviceProperties | kDriverFlagChannelProperties | kDriverFlagReserved9 |
                               kDriverFlagInterRequestDelay | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == (0x580 | 0xA0218));

std::u16string OwnString(UINT id) { return nx::resources::LoadStringOfModuleAt(&g_channels, id).value_or(u""); }

// Read at the first address check, for the rest of the run.
bool AutoOutputCoils() {
  static const bool on = FwReadRegistryDword(u"WW_MB_Auto_Output", 0) != 0;
  return on;
}

DeviceContext ContextOf(CDevice* device) {
  DeviceContext context;
  context.autoOutputCoils = AutoOutputCoils();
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
  SetDriverInfoName(info->szName, OwnString(strings::kDriverName).c_str());
  SetDriverInfoName(info->szFamilyName, OwnString(strings::kFamilyName).c_str());
  info->dwInterfaceType = kInterfaceEthernet;
  info->dwMaxChannels = kMaxChannels;
  info->dwNumModels = kModelCount;
  info->dwDriverID = kDriverId;
  info->dwFamilyID = kFamilyId;
  info->dwBlockBufferSize = kBlockBufferSize;
  info->dwFlags = (info->dwFlags & ~kDriverFlagModemLines) | kDriverFlags;
  // The channel page in both fields of each array; the device wizard's first and last page.
  info->dwChannelPageIDs[0] = pages::kChannelWizard;
  info->dwChannelPageIDs[1] = pages::kChannelProperty;
  info->dwChannelPageIDs[2] = pages::kEthernetWizard;
  info->dwChannelPageIDs[3] = 0;
  info->wNumDeviceWizardPages = kDeviceWizardPages;
  info->wServerWord = kChannelWizardPages;
  info->dwDevicePageIDs[0] = pages::kChannelWizard;
  info->dwDevicePageIDs[1] = pages::kChannelProperty;
  info->dwDevicePageIDs[2] = pages::kErrorHandlingWizard;
  info->dwDevicePageIDs[3] = 0;
  return 1;
}

int drv_GetModelIndex(const WCHAR* modelName) { return modelName != nullptr ? ModelIndex(modelName) : -1; }

int drv_GetModelInfo(int index, CModelInfo* info) {
  if (index < 0 || index >= kModelCount || info == nullptr) return 0;
  const std::u16string name(kModelNames[static_cast<std::size_t>(index)]);
  info->SetName(name.c_str());
  info->SetIDType(CModelInfo::IDTYPE_STRING);
  info->SetDefStringID(OwnString(strings::kDefaultDeviceId).c_str());
  info->SetMaxDevices(kMaxDevicesPerChannel);
  info->SetMinInterRequestDelayMS(0);
  info->SetMaxInterRequestDelayMS(kMaxInterRequestDelayMs);
  info->SetDefInterRequestDelayMS(0);
  AddModelHints(static_cast<Model>(index), *info);
  return 1;
}

// The device's ID checked as a new ID for it (the model argument is not used: the device's
// own model decides).
NX_DRIVER_EXPORT int fn_IsDeviceIDValidEx(CChannel*, CDevice* device, const WCHAR*, CString& deviceId,
                                          CString* errorText) {
  try {
    std::optional<std::u16string_view> current;
    if (device != nullptr && device->GetStringId() != nullptr) current = device->GetStringId();
    const IdChangeResult result =
        CheckIdChange(std::u16string_view(static_cast<const WCHAR*>(deviceId), deviceId.GetLength()), ModelOf(device),
                      current, device != nullptr && device->GetRefCount() != 0, ThisComputer());
    switch (result.outcome) {
      case IdChange::Accepted:
        if (result.newSlaveUnit) NoteUnitAccess(*result.newSlaveUnit);
        deviceId = CString(result.id.normalForm.c_str());
        return 1;
      case IdChange::RemoteToSlaveInUse:
      case IdChange::SlaveToRemoteInUse:
        if (errorText != nullptr) {
          *errorText = CString(OwnString(result.outcome == IdChange::RemoteToSlaveInUse ? strings::kRemoteToSlave
                                                                                        : strings::kSlaveToRemote)
                                   .c_str());
        }
        return 0;
      case IdChange::Invalid:
        return 0;
    }
  } catch (...) {
  }
  return 0;
}

int drv_IsDeviceIDValid(CChannel* channel, const WCHAR* model, CString& deviceId, CString* errorText) {
  return fn_IsDeviceIDValidEx(channel, nullptr, model, deviceId, errorText);
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckAddress(address, ContextOf(device), dataType, access).code;
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return new CModbusEthernetChannelProp(channel, static_cast<CModbusEthernetChannelProp*>(source));
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return new CModbusEthernetDeviceProp(device, static_cast<CModbusEthernetDeviceProp*>(source), FwReadRegistryDword,
                                       NoteUnitAccess);
}

// The settings of the driver's own Modbus server, saved with the project.
NX_DRIVER_EXPORT int fn_LoadSaveGlobalData(int load, CFile* file) {
  if (file == nullptr) return 0;
  try {
    if (load != 0) {
      DriverGlobals().Load(file);
    } else {
      DriverGlobals().Save(file);
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

NX_DRIVER_EXPORT int fn_LoadSaveGlobalDataXml(int load, CXmlFile* xml, void* parent, const WCHAR* prefix) {
  if (xml == nullptr) return 0;
  try {
    if (load != 0) {
      DriverGlobals().Load(xml, parent, prefix);
      return 1;
    }
    return DriverGlobals().Save(xml, parent, prefix) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
void drv_AssignChannelPropSheet(CDriverPageEntry* pageEntry) { pages::AssignChannelPage(pageEntry); }
int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry); }
void drv_GetRuntimeFileDependencies(CStringArray*) {}

void drv_Start() {
  g_channels.Clear();
  g_options.enableErrorRetry = FwReadRegistryDword(u"EnableErrorRetry", 0) != 0;
  FwLogMessage(strings::kStarted);
  StartDriverSlave();
}

void drv_Stop() {
  g_channels.Clear();
  StopDriverSlave();
  FwLogMessage(strings::kStopped);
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
  if (record != nullptr) DecodeTagValue(*record, static_cast<const BYTE*>(FwGetTagData(record)));
}

void drv_AutoGenerateTagDatabase(int slot, CDevice* device) {
  g_channels.With(slot, [device](ChannelEngine& engine) { engine.AutoGenerate(device); });
}

int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  const DeviceContext context = ContextOf(device);
  int dataType =
      record->dataType >= DATATYPE_STRING_ARRAY ? record->dataType - DATATYPE_STRING_ARRAY : record->dataType;
  int access = record->access;
  const AddressCheck check = CheckAddress(record->tag->GetAddress(), context, dataType, access);
  const bool arrayMatches = check.isArray == (record->dataType >= DATATYPE_STRING_ARRAY);
  if (check.code != kAddressValid || !arrayMatches) {
    CString name;
    record->GetDeviceName(name);
    FwLogMessage(framework_strings::kAddressNotValid, record->tag->GetAddress(), static_cast<const WCHAR*>(name));
    return 0;
  }
  PlaceInBlocks(check, static_cast<DATATYPE>(dataType), context.settings, device->GetDriverNum(), *record);
  NoteParsedTag(*record);
  return 1;
}
