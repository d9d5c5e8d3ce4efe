// The GE Ethernet driver: its hooks, information block, driver-wide options and slot table.
// Wiring only: the address check, models, settings and the channel engine live beside it.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/ge/common/addressing/ge_address.h"
#include "drivers/ge/drv_ge_srtp/device_id.h"
#include "drivers/ge/drv_ge_srtp/device_prop.h"
#include "drivers/ge/drv_ge_srtp/driver_options.h"
#include "drivers/ge/drv_ge_srtp/engine.h"
#include "drivers/ge/drv_ge_srtp/models.h"
#include "drivers/ge/drv_ge_srtp/pages/device_pages.h"
#include "drivers/ge/drv_ge_srtp/strings.h"
#include "drivers/ge/drv_ge_srtp/tag_fields.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_hooks.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::ge;
using namespace nx::ge::srtp;

// The driver description and the slot hooks both refer to this one table.
CDriverChannelTable<CGeChannel> g_channels;
// Read at drv_Start, kept until drv_Stop; the channels take a copy.
DriverOptions g_options;

constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagConnectTimeout | kDriverFlagTiming |
                               kDriverFlagAutoTagGeneration | kDriverFlagAutoDemotion | kDriverFlagDevicePropertiesXml;
// Pins the combined mask, so adding or dropping a flag stops the build until this number is
// changed with it.
static_assert(kDriverFlags == 0xC0588);

constexpr DWORD kMaxChannels = 256;
constexpr DWORD kModelCount = 16;
constexpr DWORD kBlockBufferBytes = 2048;

// Gives null for a null device, for a device without custom properties and for properties of
// another class, so callers have one case to test.
CGeDeviceProp* PropOf(CDevice* device) {
  return device != nullptr ? dynamic_cast<CGeDeviceProp*>(device->GetCustomProp()) : nullptr;
}

// Without a device or a model name the index is -1; without the settings object the block size
// stays at the struct's own default.
GeAddressDevice AddressDeviceOf(CDevice* device) {
  GeAddressDevice target;
  const WCHAR* model = device != nullptr ? device->GetModel() : nullptr;
  target.modelIndex = model != nullptr ? GeEthernetModelIndex(model) : -1;
  if (CGeDeviceProp* prop = PropOf(device)) target.blockSize = prop->GetMaxBytesPerRequest();
  return target;
}

}  // namespace

// The model lookup maps a null name to -1 before GeEthernetModelIndex can see it, the same rule as
// in AddressDeviceOf.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"GE Ethernet", u"GE Ethernet Driver", u"drv_ge_srtp"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3245, .familyId = 10},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = kMaxChannels, .blockBufferSize = kBlockBufferBytes},
    .pages = {.deviceWizardPages = 3, .device = {0, 0, 5106, 5206}},
    .flags = kDriverFlags,
    .models = {.count = kModelCount,
               .index = [](const WCHAR* name) { return name != nullptr ? GeEthernetModelIndex(name) : -1; },
               .fill = FillGeEthernetModelInfo},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

// The registry is read here and not per channel, so a changed option counts from the next start.
void drv_Start() { g_options = ReadDriverOptions(FwReadRegistryDword); }
void drv_Stop() { g_options = {}; }

// An accepted ID is written back in its normal form, without the blanks the user typed; a rejected
// one leaves the text as it was.
int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const auto id = ParseGeDeviceId(ViewOf(deviceId));
  if (!id) return 0;
  deviceId = CString(GeDeviceIdText(*id).c_str());
  return 1;
}

// Wraps the same CheckGeAddress that drv_ParseTagAddress runs, with the device's model and block
// size bound in, so both hooks judge an address by the same rules.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  const auto check = [target = AddressDeviceOf(device)](std::u16string_view text, int& type, int& writable,
                                                        _tagGEADDRESS& parsed) {
    return CheckGeAddress(text, target, type, writable, parsed);
  };
  return CheckTypedAddress<_tagGEADDRESS>(address, dataType, access, check, GeNormalForm);
}

// Turns a tag's address text into the placed fields the engine works from. The check works on
// copies of type and access, and the record's type is set only after every test has passed, so a
// refused tag keeps its own.
int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  int dataType = record->dataType;
  int access = record->access;
  const CString address(record->tag->GetAddress());
  _tagGEADDRESS parsed;
  if (CheckGeAddress(ViewOf(address), AddressDeviceOf(device), dataType, access, parsed) != kAddressValid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  std::uint16_t programBlock = kNoProgramBlock;
  if (parsed.hasProgramBlockName) {
    CGeDeviceProp* prop = PropOf(device);
    // Only the two %L kinds can name a program block; the engine's MemoryOf maps just these to
    // block memory.
    if (prop == nullptr || (parsed.memoryType != kGeL && parsed.memoryType != kGeLString)) return 0;
    // The tag keeps the entry's number, not the name, and the engine turns it back with NameAt for
    // each frame it builds. Tags naming the same block share an entry; a full table refuses the
    // tag.
    programBlock = prop->ProgramBlocks().FindOrAdd(parsed.programBlockName);
    if (programBlock == CGeProgramBlockTable::kFull) return 0;
  }
  record->dataType = static_cast<DATATYPE>(dataType);
  PlaceGeTag(*record, parsed, device->GetDriverNum(), programBlock);
  return 1;
}

// A copy shares its source's program-block table, so block numbers already held by tags mean the
// same names in both objects.
CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CGeDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry); }

NX_KIT_SLOT_HOOKS(g_channels, g_options)
