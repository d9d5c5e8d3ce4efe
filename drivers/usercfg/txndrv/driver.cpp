// The user-configurable driver (txndrv): its description, settings hooks and the export of its
// global data for the binary project file. Wiring only: the data services live beside it.
#include <algorithm>
#include <string>

#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/usercfg/txndrv/channel_settings.h"
#include "drivers/usercfg/txndrv/device_settings.h"
#include "drivers/usercfg/txndrv/global_data.h"
#include "drivers/usercfg/txndrv/pages/channel_page.h"
#include "drivers/usercfg/txndrv/pages/editor_page.h"
#include "drivers/usercfg/txndrv/pages/page_ids.h"
#include "drivers/usercfg/txndrv/strings.h"
#include "drivers/usercfg/txndrv/tag_address.h"
#include "drivers/usercfg/txndrv/txn_channel.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"

namespace {

namespace strings = nx::txndrv::strings;

constexpr int kMaxChannels = 256;
constexpr int kMaxDevicesPerChannel = 256;
constexpr WCHAR kModelName[] = u"Default";
// The file beside the module of the key that seals the devices' passwords.
constexpr WCHAR kPasswordKeyFile[] = u"txndrv_passwords.key";

CDriverChannelTable<nx::txndrv::CTxnChannelRuntime, kMaxChannels> g_channels;

// A bit the server reads from this driver's block beside the named ones.
constexpr DWORD kDriverFlagBit16 = 1u << 16;
// The settings objects go through XML projects too (they carry nothing there, and a channel
// with settings would not load from XML without it).
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagDeviceProperties | kDriverFlagChannelProperties |
                               kDriverFlagSlave | kDriverFlagTiming | kDriverFlagReserved12 | kDriverFlagEncapsulation |
                               kDriverFlagUnsolicitedListener | kDriverFlagBit16 | kDriverFlagInterRequestDelay |
                               kDriverFlagAutoDemotion | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0xFB139);

bool FillModel(int, CModelInfo& info) {
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(0);
  info.SetMaxID(255);
  info.SetDefID(0);
  info.SetMaxDevices(kMaxDevicesPerChannel);
  info.SetMinInterRequestDelayMS(0);
  info.SetMaxInterRequestDelayMS(300000);
  info.SetDefInterRequestDelayMS(0);
  info.AddTag(nx::txndrv::kPacketOnTimeTag, DATATYPE_BOOLEAN, false);
  return true;
}

std::shared_ptr<nx::txn::CTxnDeviceProfile> ProfileOf(CDevice* device) {
  auto* prop = device != nullptr ? dynamic_cast<nx::txndrv::CTxnDeviceProp*>(device->GetCustomProp()) : nullptr;
  return prop != nullptr ? prop->GetProfile() : nullptr;
}

std::u16string PasswordKeyPath() {
  const std::u16string module = nx::resources::ModuleFileName(FwGetResourceHandle());
  return module.empty() ? std::u16string() : nx::paths::Join(nx::paths::Folder(module), kPasswordKeyFile);
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"User Configurable", u"User Configurable Driver", u"txndrv"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3258},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = kMaxChannels,
             .defaultComParams = {.nPort = 1, .dwBaudRate = 9600, .cParity = 'N', .dwReportErrors = 1}},
    .pages = {.channel = {nx::txndrv::pages::kModeSheet, nx::txndrv::pages::kModeWizard,
                          nx::txndrv::pages::kWaitTimeSheet, nx::txndrv::pages::kWaitTimeWizard},
              .deviceWizardPages = 2,
              .channelWizardPages = 1,
              .device = {nx::txndrv::pages::kModeSheet, nx::txndrv::pages::kModeWizard, nx::txndrv::pages::kEditorSheet,
                         nx::txndrv::pages::kEditorWizard}},
    .flags = kDriverFlags,
    .models = {.count = 1, .index = SingleModelIndex<kModelName>, .fill = FillModel},
    .channels = &g_channels};

NX_KIT_SLOT_HOOKS(g_channels)

// A device ID is a decimal number from 0 to 255.
int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return nx::kit::ParseStation(static_cast<const WCHAR*>(deviceId), 0, 255) ? 1 : 0;
}

// A profile tag's address takes the tag's data type when none is asked for, and refuses another
// type or writes to a read-only tag; the system tag is a read-only Boolean.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  nx::txndrv::TxnTagAddress parsed;
  if (!nx::txndrv::ParseTagAddress(address, parsed)) return kAddressSyntaxError;
  DWORD tagType = DATATYPE_BOOLEAN;
  bool readOnly = true;
  if (parsed.systemTagId == 0) {
    const auto profile = ProfileOf(device);
    nx::txn::CTxnTag* tag = profile != nullptr ? nx::txndrv::ResolveTag(*profile, parsed) : nullptr;
    if (tag == nullptr) return kAddressMissing;
    tagType = tag->GetDataType();
    readOnly = tag->GetClientAccess() == 0;
  } else {
    address = parsed.tagName;
  }
  if (dataType == DATATYPE_DEFAULT) dataType = static_cast<int>(tagType);
  if (dataType != static_cast<int>(tagType)) return kAddressBadDataType;
  if (readOnly && access == kAccessReadWrite) return kAddressReadOnly;
  access = readOnly ? kAccessReadOnly : kAccessReadWrite;
  return kAddressValid;
}

// A tag of a profile block joins the framework's read block of its device's block, which the
// block's transaction reads; other tags are read on their own. The profile tag is found again
// at each request, so a profile the editor replaced serves its tags at once. An address that
// names no tag of the device's profile is logged and refused.
int drv_ParseTagAddress(CScanTag* record) {
  if (record == nullptr || record->tag == nullptr) return 0;
  nx::txndrv::TxnTagAddress parsed;
  const WCHAR* address = record->tag->GetAddress();
  const bool parses = nx::txndrv::ParseTagAddress(address, parsed);
  const auto profile = parses && parsed.systemTagId == 0 ? ProfileOf(record->device) : nullptr;
  nx::txn::CTxnTag* tag = profile != nullptr ? nx::txndrv::ResolveTag(*profile, parsed) : nullptr;
  if (!parses || (parsed.systemTagId == 0 && tag == nullptr)) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  nx::txn::CTxnTagBlock* block = tag != nullptr ? nx::txndrv::BlockOf(*tag) : nullptr;
  if (block != nullptr) {
    record->flags.blockable = true;
    record->offset = 0;
    record->dataSize = std::max(record->dataSize, 1);
    const nx::kit::WideBlockKey key =
        nx::kit::DeviceBlockKey(record->device->GetDriverNum(), nx::txndrv::BlockNumber(*profile, *block), 32);
    record->blockKey1 = key.key1;
    record->blockKey2 = key.key2;
  }
  return 1;
}

// The reads an unsolicited channel completes per tick come from the driver's settings.
void drv_Start() {
  nx::txndrv::SetUnsolicitedUpdatesPerTick(
      FwReadRegistryDword(u"UnsolTagUpdatesPerTick", nx::txndrv::UnsolicitedUpdatesPerTick()));
}

void drv_AssignChannelPropSheet(CDriverPageEntry* entry) { nx::txndrv::pages::AssignChannelPage(entry); }

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::txndrv::pages::AssignDevicePage(entry) ? 1 : 0; }

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCopiedProp<nx::txndrv::CTxnChannelProp>(source, channel);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCopiedProp<nx::txndrv::CTxnDeviceProp>(source, device, PasswordKeyPath());
}

// The server's binary project load (nonzero) or save of the driver's global data, at the file's
// position; 1 on success. There is no XML counterpart: XML projects carry none of it.
NX_DRIVER_EXPORT int fn_LoadSaveGlobalData(int load, CFile* file) {
  if (file == nullptr) return 0;
  return nx::txndrv::GlobalData().LoadOrSaveForProject(load != 0, file) ? 1 : 0;
}
