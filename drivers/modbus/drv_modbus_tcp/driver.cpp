// The Modbus Ethernet driver: its hooks, information block and slot table. Wiring only: the
// address checks, settings and request machinery live in the files beside it.
#include <algorithm>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "common/xml/xml_file.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_channel.h"
#include "drivers/modbus/drv_modbus_tcp/addresses.h"
#include "drivers/modbus/drv_modbus_tcp/channel_prop.h"
#include "drivers/modbus/drv_modbus_tcp/decode.h"
#include "drivers/modbus/drv_modbus_tcp/device_context.h"
#include "drivers/modbus/drv_modbus_tcp/device_id_change.h"
#include "drivers/modbus/drv_modbus_tcp/device_id_words.h"
#include "drivers/modbus/drv_modbus_tcp/device_prop.h"
#include "drivers/modbus/drv_modbus_tcp/engine.h"
#include "drivers/modbus/drv_modbus_tcp/global_settings.h"
#include "drivers/modbus/drv_modbus_tcp/model_hints.h"
#include "drivers/modbus/drv_modbus_tcp/pages/driver_pages.h"
#include "drivers/modbus/drv_modbus_tcp/pages/page_ids.h"
#include "drivers/modbus/drv_modbus_tcp/slave/driver_slave.h"
#include "drivers/modbus/drv_modbus_tcp/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/resources/string_table.h"

namespace {

using namespace nx::modbus_tcp;

// Sizes the slot table and is also the channel limit reported in the description below, so the two
// can't disagree.
constexpr DWORD kMaxChannels = 256;

// Holds the engines by slot. Its address also serves OwnString as a place inside this module.
CDriverChannelTable<ChannelEngine, kMaxChannels> g_channels;
// Filled in by drv_Start. Each ChannelEngine keeps its own const copy, so a later change here does
// not reach engines that already exist.
DriverOptions g_options;

// Connect time-out, timing, tag generation, device and channel pages, inter-request delay
// and device settings in XML, with the framework's automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagConnectTimeout | kDriverFlagTiming | kDriverFlagAutoTagGeneration |
                               kDriverFlagDeviceProperties | kDriverFlagChannelProperties | kDriverFlagReserved9 |
                               kDriverFlagInterRequestDelay | kDriverFlagAutoDemotion | kDriverFlagDevicePropertiesXml;
// Pins the combined value: a changed flag constant, or a flag added or dropped above, stops the
// build here.
static_assert(kDriverFlags == (0x580 | 0xE0218));

// Finds the module by the address of one of its own objects, so the text comes from this driver's
// resources whichever module calls. A string that can't be loaded gives empty text.
std::u16string OwnString(UINT id) { return nx::resources::LoadStringOfModuleAt(&g_channels, id).value_or(u""); }

// Read at the first address check, for the rest of the run.
bool AutoOutputCoils() {
  static const bool on = FwReadRegistryDword(u"WW_MB_Auto_Output", 0) != 0;
  return on;
}

// Gathers what an address check needs to know of a device: its model, settings and kind. It is
// built anew for each check, so a changed ID or setting counts at the next one; only the automatic
// output coil option is fixed for the run. A missing device or ID string is parsed as empty text.
DeviceContext ContextOf(CDevice* device) {
  DeviceContext context;
  context.autoOutputCoils = AutoOutputCoils();
  context.model = ModelOf(device);
  context.settings = DeviceSettingsOf(device);
  const std::optional<DeviceId> id =
      ParseDeviceId(device != nullptr && device->GetStringId() != nullptr ? device->GetStringId() : u"");
  // The kind depends on the model, the ID and this computer's own addresses. An ID that does not
  // parse still needs a kind, and then the model alone decides: Mailbox for the mailbox model,
  // Remote for the others.
  context.kind = id ? KindOfDevice(context.model, *id, ThisComputer())
                    : (context.model == Model::Mailbox ? DeviceKind::Mailbox : DeviceKind::Remote);
  return context;
}

// The index selects the name and is also cast to Model for the hints, so kModelNames must keep the
// order of the enumeration, and the index must be below kModelCount.
bool FillModel(int index, CModelInfo& info) {
  const std::u16string name(kModelNames[static_cast<std::size_t>(index)]);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetDefStringID(OwnString(strings::kDefaultDeviceId).c_str());
  info.SetMaxDevices(kMaxDevicesPerChannel);
  // Minimum and default are both 0: a new device waits between requests only when the user asks
  // for it.
  info.SetMinInterRequestDelayMS(0);
  info.SetMaxInterRequestDelayMS(kMaxInterRequestDelayMs);
  info.SetDefInterRequestDelayMS(0);
  AddModelHints(static_cast<Model>(index), info);
  return true;
}

}  // namespace

// The channel page in both fields of each array; the device wizard's first and last page.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Modbus Ethernet", u"Modbus Ethernet Driver", u"drv_modbus_tcp"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3233, .familyId = 9},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = kMaxChannels, .blockBufferSize = 250},
    .pages = {.channel = {pages::kChannelWizard, pages::kChannelProperty, pages::kEthernetWizard},
              .deviceWizardPages = 7,
              .channelWizardPages = 1,
              .device = {pages::kChannelWizard, pages::kChannelProperty, pages::kErrorHandlingWizard}},
    .flags = kDriverFlags,
    .models = {.count = kModelCount, .index = [](const WCHAR* name) { return ModelIndex(name); }, .fill = FillModel},
    .channels = &g_channels};

// The device's ID checked as a new ID for it (the model argument is not used: the device's
// own model decides).
NX_DRIVER_EXPORT int fn_IsDeviceIDValidEx(CChannel*, CDevice* device, const WCHAR*, CString& deviceId,
                                          CString* errorText) {
  // No exception may leave this exported function. Whatever is thrown ends at the last return and
  // counts as a refused ID, without an error text.
  try {
    // Stays without a value when there is no device or no ID string, which the check can tell
    // apart from an ID that is present but empty.
    std::optional<std::u16string_view> current;
    if (device != nullptr && device->GetStringId() != nullptr) current = device->GetStringId();
    // A reference count other than 0 means the device is in use. That matters for a change between
    // a remote device and a local slave, which has refusals of its own below.
    const IdChangeResult result =
        CheckIdChange(std::u16string_view(static_cast<const WCHAR*>(deviceId), deviceId.GetLength()), ModelOf(device),
                      current, device != nullptr && device->GetRefCount() != 0, ThisComputer());
    switch (result.outcome) {
      case IdChange::Accepted:
        // Set only when the accepted ID brings a new slave unit; its last-access clock then starts
        // afresh instead of running on from an earlier time.
        if (result.newSlaveUnit) NoteUnitAccess(*result.newSlaveUnit);
        // The caller's text is replaced by the normal form only on acceptance; a refused ID stays
        // as it was typed.
        deviceId = CString(result.id.normalForm.c_str());
        return 1;
      case IdChange::RemoteToSlaveInUse:
      case IdChange::SlaveToRemoteInUse:
        // Only these two refusals explain themselves, and only to a caller that passed a string.
        // For an invalid ID the error text is left untouched.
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

// Checks an ID before there is a device: with null there is no current ID to compare with, and
// nothing counts as in use.
int drv_IsDeviceIDValid(CChannel* channel, const WCHAR* model, CString& deviceId, CString* errorText) {
  return fn_IsDeviceIDValidEx(channel, nullptr, model, deviceId, errorText);
}

// The model is looked up by name because no device is at hand to ask.
DeviceIdWords drv_DescribeDeviceId(const WCHAR* modelName, const WCHAR* deviceId) {
  const IdInWords words = DescribeDeviceId(ModelNamed(modelName), deviceId, ThisComputer());
  return {.target = CString(words.target.c_str()), .howToType = CString(words.howToType.c_str())};
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckAddress(address, ContextOf(device), dataType, access).code;
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<CModbusEthernetChannelProp>(channel, source);
}

// Hands the settings object its registry reader and the slave's clock function, so that class need
// not call either service by name.
CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CModbusEthernetDeviceProp>(device, source, FwReadRegistryDword, NoteUnitAccess);
}

// The settings of the driver's own Modbus server, saved with the project.
NX_DRIVER_EXPORT int fn_LoadSaveGlobalData(int load, CFile* file) {
  if (file == nullptr) return 0;
  // Catches everything, not just standard exceptions, because a short read raises a plain int. The
  // caller sees 0 for a failed load or save.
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
      // Loading has no result to pass on, since missing elements become defaults; only an
      // exception makes it fail. Saving below reports its own outcome.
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

void drv_Start() {
  // Read before the slave starts, and again at each start of the driver.
  g_options.enableErrorRetry = FwReadRegistryDword(u"EnableErrorRetry", 0) != 0;
  FwLogMessage(strings::kStarted);
  StartDriverSlave();
}

void drv_Stop() {
  // Stopped first, so the log says the driver has stopped only after the slave has been told to
  // end.
  StopDriverSlave();
  FwLogMessage(strings::kStopped);
}

// Supplies the slot hooks except the decoding one, which is written out below to keep it off the
// table's lock.
NX_KIT_SLOT_HOOKS_BUT_DECODING(g_channels, g_options)

// Runs on the thread that completes a block read, which may hold a worker's lock: it needs
// nothing but the record, so it takes no lock of the driver's.
void drv_DecodeTagValue(int, CScanTag* record) {
  if (record == nullptr) return;
  // A record that is not a block member is left alone. The member carries its own data pointer and
  // coil bit, so the channel number is not needed.
  if (const auto member = nx::modbus::BlockMemberDataOf(*record)) DecodeValue(*record, member->data, member->coilBit);
}

// Checks a tag's address and places the tag in the blocks its requests will read. The type and
// access are worked on in local copies, so a refused tag keeps the values it came with. The record
// must have a device and a tag.
int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  const DeviceContext context = ContextOf(device);
  int dataType = ScalarType(record->dataType);
  int access = record->access;
  const AddressCheck check = CheckAddress(record->tag->GetAddress(), context, dataType, access);
  // The check sees only the scalar type, so array use is compared here: an array address on a
  // scalar tag is refused, and so is a scalar address on an array tag. This relies on the array
  // types being numbered from DATATYPE_STRING_ARRAY upwards.
  const bool arrayMatches = check.isArray == (record->dataType >= DATATYPE_STRING_ARRAY);
  if (check.code != kAddressValid || !arrayMatches) {
    LogTagAddressNotValid(*record, record->tag->GetAddress());
    return 0;
  }
  // Uses the scalar type as the check left it, not the record's original one.
  PlaceInBlocks(check, static_cast<DATATYPE>(dataType), context.settings, device->GetDriverNum(), *record);
  NoteParsedTag(*record);
  return 1;
}
