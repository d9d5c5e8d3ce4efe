// The OPC DA client driver: its hooks, information block and slot table. Wiring only: the
// settings, connections, groups and request service live in the files beside it.
#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "drivers/clients/opclink/addresses.h"
#include "drivers/clients/opclink/channel.h"
#include "drivers/clients/opclink/connection.h"
#include "drivers/clients/opclink/pages/channel_pages.h"
#include "drivers/clients/opclink/pages/device_pages.h"
#include "drivers/clients/opclink/settings.h"
#include "drivers/clients/opclink/sinks.h"
#include "drivers/clients/opclink/strings.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"

namespace {

using namespace nx::opclink;

constexpr int kMaxChannels = 128;
constexpr int kMaxDevicesPerChannel = 256;
constexpr WCHAR kModelName[] = u"OPC DA";

CDriverChannelTable<OpcChannel, kMaxChannels> g_channels;

// A bit the server reads from this driver's block beside the named ones.
constexpr DWORD kDriverFlagBit23 = 1u << 23;
// The driver's own device and channel pages, device settings in XML.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagChannelProperties | kDriverFlagReserved12 |
                               kDriverFlagDevicePropertiesXml | kDriverFlagBit23;
static_assert(kDriverFlags == 0x881018);

bool FillModel(int, CModelInfo& info) {
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetMaxDevices(kMaxDevicesPerChannel);
  return true;
}

}  // namespace

// The channel wizard's and properties' first and last pages; the device wizard's and
// properties' first and last pages. A block buffer of one byte.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"OPC DA Client", u"OPC DA Client Driver", u"opclink"),
    .identity = {.name = strings::kDriverName, .driverId = 3331},
    .port = {.interfaceType = kInterfaceClient, .maxChannels = kMaxChannels, .blockBufferSize = 1},
    .pages = {.channel = {20796, 20797, 30796, 30797},
              .deviceWizardPages = 4,
              .channelWizardPages = 2,
              .device = {5101, 5104, 5201, 5204}},
    .flags = kDriverFlags,
    .models = {.count = 1, .index = SingleModelIndex<kModelName>, .fill = FillModel},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int& access) {
  return CheckTagAddress(std::u16string_view(static_cast<const WCHAR*>(address), address.GetLength()), dataType,
                         access);
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<COpcChannelProp>(channel, source);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<COpcDeviceProp>(device, source);
}

void drv_AssignChannelPropSheet(CDriverPageEntry* entry) { nx::opclink::pages::AssignChannelPage(entry); }
int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::opclink::pages::AssignDevicePage(entry) ? 1 : 0; }

void drv_Start() {
  // The formats of the OPC DA 1.0 streams are known before any group advises them.
  DataFormat();
  DataTimeFormat();
  WriteCompleteFormat();
}

void drv_Stop() { TheClientRegistry().DeleteAll(); }

NX_KIT_SLOT_HOOKS(g_channels)

int drv_ParseTagAddress(CScanTag* record) {
  if (record == nullptr || record->device == nullptr || record->tag == nullptr) return 0;
  if (record->device->IsSimulated()) return 1;
  const int dataType = ScalarType(record->dataType);
  int access = record->access;
  const WCHAR* address = record->tag->GetAddress();
  if (CheckOpcAddress(address != nullptr ? address : u"", dataType, access) != kAddressValid) {
    LogTagAddressNotValid(*record, address);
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
