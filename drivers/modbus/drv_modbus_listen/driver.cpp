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
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"

using nx::modbus_listen::CModbusSlaveChannel;
using nx::modbus_listen::CModbusSlaveDeviceProp;
using nx::modbus_listen::ModbusUnsolSer_Channel_Prop;

namespace {

namespace strings = nx::modbus_listen::strings;

// One table for the module: the driver description and the forwarded hooks at the end both refer
// to it, and so reach the same channels.
CDriverChannelTable<CModbusSlaveChannel> g_channels;

// The framework's automatic demotion and timing cleared.
constexpr DWORD kDriverFlags = 0x8823B;
constexpr DWORD kEncapsulationFlags = 0xA000;
constexpr DWORD kChannelPage = 30506;
constexpr DWORD kChannelWizardPage = 20506;
constexpr DWORD kDevicePage = 5000;
constexpr DWORD kDeviceWizardPage = 5050;

// The description is a compile-time constant and cannot hold a registry value, so it carries this
// function instead. A missing registry value counts as 0, which leaves encapsulation off.
DWORD EncapsulationFlags() {
  return FwReadRegistryDword(u"EnableEthernetEncapsulation", 0) != 0 ? kEncapsulationFlags : 0;
}

// Built afresh for each check from the device's settings and model. A tag that is already parsed
// keeps the address worked out under the rules of that moment.
nx::modbus_listen::AddressRules RulesOf(CDevice* device) {
  const nx::modbus_listen::SlaveDeviceSettings settings = nx::modbus_listen::SettingsOf(device);
  return {.zeroBased = settings.zeroBased,
          .allowedAddresses = settings.allowedAddresses,
          .danielsEnron = nx::modbus_listen::ModelOf(device) == nx::modbus_listen::Model::DanielsEnron};
}

}  // namespace

// One page each: the channel's time-outs and the device's memory.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Modbus Unsolicited Serial", u"Modbus Unsolicited Serial Driver", u"drv_modbus_listen"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3220, .familyId = 9},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = {.nPort = 1, .cParity = 'E', .dwReportErrors = 1}},
    .pages = {.channel = {kChannelWizardPage, kChannelWizardPage, kChannelPage, kChannelPage},
              .deviceWizardPages = 1,
              .channelWizardPages = 1,
              .device = {kDeviceWizardPage, kDeviceWizardPage, kDevicePage, kDevicePage}},
    .flags = kDriverFlags,
    .registryFlags = EncapsulationFlags,
    .models = {.count = nx::modbus_listen::kModelCount,
               .index = EnumeratedModelIndex<nx::modbus_listen::FindModel>,
               .fill = FillEnumeratedModel<nx::modbus_listen::ModelAt, nx::modbus_listen::FillModelInfo>},
    .channels = &g_channels};

// The ID alone decides; the channel and the other parameters play no part.
int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return nx::modbus_listen::IsDeviceIdValid(deviceId) ? 1 : 0;
}

// Rewrites both the text and the type on success, so a plain register asked for with the default
// type comes back as Word. On failure both are left as they came in.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int&) {
  const nx::modbus_listen::AddressCheck result = nx::modbus_listen::CheckAddress(
      std::u16string_view(address, static_cast<std::size_t>(address.GetLength())), dataType, RulesOf(device));
  if (result.code != kAddressValid) return result.code;
  // The temporary string lives until the end of this statement, long enough for the assignment to
  // take its text.
  address = nx::modbus_listen::NormalForm(result.address).c_str();
  dataType = result.address.dataType;
  return kAddressValid;
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<ModbusUnsolSer_Channel_Prop>(channel, source);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CModbusSlaveDeviceProp>(device, source);
}

void drv_AssignChannelPropSheet(CDriverPageEntry* pageEntry) { nx::modbus_listen::pages::AssignChannelPage(pageEntry); }
int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) {
  return nx::modbus_listen::pages::AssignDevicePage(pageEntry) ? 1 : 0;
}

// Fills the scan record from the address text: the final data type, the array shape and the
// driver's own fields. A refused address is logged and returns 0 before anything in the record has
// been changed.
int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  const bool arrayType = record->dataType >= kArrayDataTypeOffset;
  // An array type is its scalar type plus a fixed offset. The address check knows scalar types, so
  // the offset is taken off here and put back once the address proves to be an array.
  const int dataType = ScalarType(record->dataType);
  const WCHAR* address = record->tag->GetAddress();
  const nx::modbus_listen::AddressCheck result = nx::modbus_listen::CheckAddress(address, dataType, RulesOf(device));
  // Can be read before the code is looked at, since an address that was never filled in has no
  // columns and so is no array.
  const bool array = result.address.IsArray();
  // An array type on an address without dimensions is refused. The reverse passes: a Word tag at
  // an address with [5] becomes a Word array below.
  if (result.code != kAddressValid || (arrayType && !array)) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  const nx::modbus_listen::SlaveDeviceSettings settings = nx::modbus_listen::SettingsOf(device);
  record->dataType = static_cast<DATATYPE>(result.address.dataType + (array ? kArrayDataTypeOffset : 0));
  // Tags are served from the device's image and cause no traffic, so there are no reads to join
  // into blocks.
  record->flags.blockable = false;
  if (array) {
    record->flags.isArray = true;
    // One dimension is stored as 0 rows but the record needs a real count: [5] gives 1 by 5,
    // [2][5] gives 2 by 5.
    record->arrayRows = static_cast<WORD>(result.address.rows == 0 ? 1 : result.address.rows);
    record->arrayColumns = static_cast<WORD>(result.address.columns);
  }
  // The word orders are copied along with the address, so values are converted later without
  // asking the device's settings again.
  SetTagFields(*record, nx::modbus_listen::SlaveTagFields{.address = result.address,
                                                          .firstWordLow = settings.firstWordLow,
                                                          .firstDwordLow = settings.firstDwordLow});
  // Done last, when no refusal can follow, so that a rejected tag is never added. drv_ReleaseTag
  // makes the matching call, and the two must stay paired.
  if (ModbusUnsolSer_Channel_Prop* prop = nx::modbus_listen::ChannelPropOf(record->context->GetChannel()))
    prop->AddTag();
  return 1;
}

void drv_ReleaseTag(CScanTag* record) {
  // Block records are passed over. The test for a missing context has to come before the next
  // line, which reaches the channel through it.
  if (record->flags.blockRecord || record->context == nullptr) return;
  if (ModbusUnsolSer_Channel_Prop* prop = nx::modbus_listen::ChannelPropOf(record->context->GetChannel())) {
    prop->RemoveTag();
  }
}

// Defines the channel hooks that are not written out above, each passing its call to the table.
NX_FORWARD_SLOT_HOOKS(g_channels)
