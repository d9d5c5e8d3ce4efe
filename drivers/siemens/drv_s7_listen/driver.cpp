// The S7 listener driver: its hooks, information block, model and channel table. Wiring only:
// the addresses, settings, pages, images, listener and channel live in the files beside it.
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/siemens/drv_s7_listen/address_hints.h"
#include "drivers/siemens/drv_s7_listen/addresses.h"
#include "drivers/siemens/drv_s7_listen/pages/cpu_pages.h"
#include "drivers/siemens/drv_s7_listen/pages/page_ids.h"
#include "drivers/siemens/drv_s7_listen/s7_listen_channel.h"
#include "drivers/siemens/drv_s7_listen/settings_props.h"
#include "drivers/siemens/drv_s7_listen/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::s7listen;

constexpr int kChannelSlots = 1;
CDriverChannelTable<CVirtualS7Channel, kChannelSlots> g_channels;

// Settings pages of its own for channels and devices, device settings in XML.
constexpr DWORD kDriverFlags =
    kDriverFlagDeviceProperties | kDriverFlagChannelProperties | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0x80018);

constexpr int kDevicesPerChannel = 256;

bool FillModelInfo(int, CModelInfo& info) {
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMaxDevices(kDevicesPerChannel);
  info.SetMinID(kDevicesPerChannel);
  info.SetMaxID(kDevicesPerChannel);
  for (const AddressHint& hint : AddressHints()) info.AddHint(hint.text.c_str(), hint.type, true);
  return true;
}

std::u16string_view ModelOf(CDevice* device) {
  const WCHAR* model = device != nullptr ? device->GetModel() : nullptr;
  return model != nullptr ? std::u16string_view(model) : std::u16string_view();
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"drv_s7_listen", u"Siemens S7 Listener Driver", u"drv_s7_listen"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3287, .familyId = 18},
    .port = {.interfaceType = kInterfaceEthernet,
             .maxChannels = kChannelSlots,
             .defaultComParams = {.nPort = 1, .dwBaudRate = 9600, .cParity = 'N', .dwReportErrors = 1},
             .blockBufferSize = 32},
    // One page each, the wizard's and the property form's templates each given twice.
    .pages = {.channel = {pages::kPortWizard, pages::kPortWizard, pages::kPortProperty, pages::kPortProperty},
              .deviceWizardPages = 1,
              .channelWizardPages = 1,
              .device = {pages::kCpuWizard, pages::kCpuWizard, pages::kCpuProperty, pages::kCpuProperty}},
    .flags = kDriverFlags,
    .models = {.count = 1, .index = SingleModelIndex<kModelName>, .fill = FillModelInfo},
    .channels = &g_channels};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) { return ViewOf(deviceId) == u"0"; }

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  ListenAddress parsed;
  const int code = CheckAddress(ViewOf(address), ModelOf(device), dataType, access, parsed);
  if (code != kAddressValid) return code;
  address = NormalAddressText(ViewOf(address)).c_str();
  dataType = parsed.type;
  access = 1;
  return kAddressValid;
}

int drv_ParseTagAddress(CScanTag* record) {
  const CString address(record->tag->GetAddress());
  ListenAddress parsed;
  if (CheckAddress(ViewOf(address), ModelOf(record->device), record->dataType, record->access, parsed) !=
      kAddressValid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  record->dataType = parsed.type;
  record->flags.blockable = false;
  if (parsed.IsArray()) {
    record->flags.isArray = true;
    record->arrayRows = static_cast<WORD>(parsed.rows);
    record->arrayColumns = static_cast<WORD>(parsed.columns);
  }
  SetTagFields(*record, parsed);
  return 1;
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<CVirtualS7ChannelProp>(channel, source);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CVirtualS7DeviceProp>(device, source);
}

void drv_AssignChannelPropSheet(CDriverPageEntry* pageEntry) { pages::AssignChannelPage(pageEntry); }
int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry) ? 1 : 0; }

NX_FORWARD_SLOT_HOOKS(g_channels)
