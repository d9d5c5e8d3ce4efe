// The OPC DA client driver: its hooks, information block and slot table. Wiring only: the
// settings, connections, groups and request service live in the files beside it.
#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/clients/opclink/addresses.h"
#include "drivers/clients/opclink/channel.h"
#include "drivers/clients/opclink/connection.h"
#include "drivers/clients/opclink/pages/channel_pages.h"
#include "drivers/clients/opclink/pages/device_pages.h"
#include "drivers/clients/opclink/settings.h"
#include "drivers/clients/opclink/sinks.h"
#include "drivers/clients/opclink/strings.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/driver_info_name.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/scan_hooks.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/resources/string_table.h"
#include "platform/resources/version.h"
#include "platform/text/compare.h"

namespace {

using namespace nx::opclink;

constexpr int kMaxChannels = 128;
constexpr int kMaxDevicesPerChannel = 256;
constexpr const WCHAR* kModelName = u"OPC DA";

CDriverChannelTable<OpcChannel, kMaxChannels> g_channels;

constexpr nx::resources::ModuleVersionRecord kVersion{
    .fileVersion = {1, 0, 0, 0},
    .productVersion = {1, 0, 0, 0},
    .productName = u"OPC DA Client",
    .fileDescription = u"OPC DA Client Driver",
    .internalName = u"opclink",
    .fileVersionText = u"1.0.0.0",
};
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

constexpr DWORD kDriverId = 3331;
constexpr DWORD kFamilyId = 0;
constexpr DWORD kBlockBufferSize = 1;
// Bits the server reads from this driver's block beside the named ones.
constexpr DWORD kDriverFlagBit12 = 1u << 12;
constexpr DWORD kDriverFlagBit23 = 1u << 23;
// The driver's own device and channel pages, device settings in XML.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagChannelProperties | kDriverFlagBit12 |
                               kDriverFlagDevicePropertiesXml | kDriverFlagBit23;
static_assert(kDriverFlags == 0x881018);

constexpr DWORD kChannelWizardFirst = 20796;
constexpr DWORD kChannelWizardLast = 20797;
constexpr DWORD kChannelPropertyFirst = 30796;
constexpr DWORD kChannelPropertyLast = 30797;
constexpr DWORD kDeviceWizardFirst = 5101;
constexpr DWORD kDeviceWizardLast = 5104;
constexpr DWORD kDevicePropertyFirst = 5201;
constexpr DWORD kDevicePropertyLast = 5204;

std::u16string OwnString(UINT id) { return nx::resources::LoadStringOfModuleAt(&g_channels, id).value_or(u""); }

}  // namespace

int drv_GetDriverInfo(_tagDRIVERINFO* info) {
  SetDriverInfoName(info->szName, OwnString(strings::kDriverName).c_str());
  info->dwInterfaceType = kInterfaceClient;
  info->dwMaxChannels = kMaxChannels;
  info->dwNumModels = 1;
  info->dwDriverID = kDriverId;
  info->dwFamilyID = kFamilyId;
  info->dwBlockBufferSize = kBlockBufferSize;
  info->dwFlags = (info->dwFlags & ~kDriverFlagAutoDemotion) | kDriverFlags;
  info->dwChannelPageIDs[0] = kChannelWizardFirst;
  info->dwChannelPageIDs[1] = kChannelWizardLast;
  info->dwChannelPageIDs[2] = kChannelPropertyFirst;
  info->dwChannelPageIDs[3] = kChannelPropertyLast;
  info->wNumDeviceWizardPages = 4;
  info->wServerWord = 2;
  info->dwDevicePageIDs[0] = kDeviceWizardFirst;
  info->dwDevicePageIDs[1] = kDeviceWizardLast;
  info->dwDevicePageIDs[2] = kDevicePropertyFirst;
  info->dwDevicePageIDs[3] = kDevicePropertyLast;
  return 1;
}

int drv_GetModelIndex(const WCHAR* modelName) {
  return modelName != nullptr && nx::text::CompareNoCase(modelName, kModelName) == 0 ? 0 : -1;
}

int drv_GetModelInfo(int index, CModelInfo* info) {
  if (index != 0 || info == nullptr) return 0;
  info->SetName(kModelName);
  info->SetIDType(CModelInfo::IDTYPE_STRING);
  info->SetMaxDevices(kMaxDevicesPerChannel);
  return 1;
}

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString&, CString*) { return 1; }

int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int& access) {
  return CheckTagAddress(std::u16string_view(static_cast<const WCHAR*>(address), address.GetLength()), dataType,
                         access);
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return new COpcChannelProp(channel, static_cast<COpcChannelProp*>(source));
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return new COpcDeviceProp(device, static_cast<COpcDeviceProp*>(source));
}

void drv_AssignChannelPropSheet(CDriverPageEntry* entry) { nx::opclink::pages::AssignChannelPage(entry); }
int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::opclink::pages::AssignDevicePage(entry) ? 1 : 0; }
void drv_GetRuntimeFileDependencies(CStringArray*) {}

void drv_Start() {
  g_channels.Clear();
  // The formats of the OPC DA 1.0 streams are known before any group advises them.
  DataFormat();
  DataTimeFormat();
  WriteCompleteFormat();
}

void drv_Stop() {
  TheClientRegistry().DeleteAll();
  g_channels.Clear();
}

int drv_CreateChannel(CChannelContext* context, CChannel* channel) { return g_channels.Create(context, channel); }

void drv_DeleteChannel(int slot) { g_channels.Delete(slot); }

void drv_Tick(int slot, DWORD) {
  g_channels.With(slot, [](OpcChannel& channel) { channel.Tick(); });
}

void drv_ReceiveByte(int, BYTE, DWORD) {}
void drv_DecodeTagValue(int, CScanTag*) {}
void drv_AutoGenerateTagDatabase(int, CDevice*) {}

int drv_ParseTagAddress(CScanTag* record) {
  if (record == nullptr || record->device == nullptr || record->tag == nullptr) return 0;
  if (record->device->IsSimulated()) return 1;
  const int dataType =
      record->dataType >= DATATYPE_STRING_ARRAY ? record->dataType - DATATYPE_STRING_ARRAY : record->dataType;
  int access = record->access;
  const WCHAR* address = record->tag->GetAddress();
  if (CheckOpcAddress(address != nullptr ? address : u"", dataType, access) != kAddressValid) {
    CString name;
    record->GetDeviceName(name);
    FwLogMessage(framework_strings::kAddressNotValid, address != nullptr ? address : u"",
                 static_cast<const WCHAR*>(name));
    return 0;
  }
  nx::kit::SetOwnRead(*record, 0);
  TheClientRegistry().AttachTag(*record);
  return 1;
}

void drv_ReleaseTag(CScanTag* record) {
  if (record == nullptr || record->device == nullptr || record->device->IsSimulated()) return;
  TheClientRegistry().DetachTag(*record);
}
