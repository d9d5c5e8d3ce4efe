// The Modbus ASCII driver's hooks: its information block and models, address and device ID
// checks, settings objects and pages, and the channel table that routes the channel hooks to
// the engine (engine.h).
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/modbus/drv_modbus_ascii/addresses.h"
#include "drivers/modbus/drv_modbus_ascii/engine.h"
#include "drivers/modbus/drv_modbus_ascii/models.h"
#include "drivers/modbus/drv_modbus_ascii/pages/device_pages.h"
#include "drivers/modbus/drv_modbus_ascii/pages/page_ids.h"
#include "drivers/modbus/drv_modbus_ascii/settings.h"
#include "drivers/modbus/drv_modbus_ascii/strings.h"
#include "drivers/modbus/drv_modbus_ascii/tag_layout.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"

using nx::modbus_ascii::CModbusAsciiChannel;
using nx::modbus_ascii::CModbusAsciiDeviceProp;

namespace {

namespace strings = nx::modbus_ascii::strings;

// The one table of this driver's channels. The description below and the slot hooks at the end
// both refer to it, so they have to name the same object.
CDriverChannelTable<CModbusAsciiChannel> g_channels;

// The RTU driver's flags without the inter-request delay.
constexpr DWORD kDriverFlags = 0xC250B;

nx::modbus_ascii::Model ModelOfDevice(CDevice* device) { return nx::modbus_ascii::ModelOf(device); }

}  // namespace

// New channels start with 7 data bits and even parity, the usual framing for Modbus ASCII. Models
// are looked up through FindModel, ModelAt and FillModelInfo, which have to agree with
// kModelCount.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Modbus Ascii Serial", u"Modbus Ascii Serial Driver", u"drv_modbus_ascii"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3217, .familyId = 9},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = {.nPort = 1, .nDataBits = 7, .cParity = 'E', .dwReportErrors = 1}},
    .pages = {.channel = {0, 0, nx::modbus_ascii::pages::kFirstWizardPage},
              .deviceWizardPages = 4,
              .device = {0, 0, nx::modbus_ascii::pages::kLastWizardPage}},
    .flags = kDriverFlags,
    .models = {.count = nx::modbus_ascii::kModelCount,
               .index = EnumeratedModelIndex<nx::modbus_ascii::FindModel>,
               .fill = FillEnumeratedModel<nx::modbus_ascii::ModelAt, nx::modbus_ascii::FillModelInfo>},
    .channels = &g_channels};

// Returns 1 for a valid ID and 0 for others. Only the text decides; neither the channel nor the
// model is consulted.
int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return nx::modbus_ascii::ParseDeviceId(deviceId) ? 1 : 0;
}

// The three references are both input and output, and they are overwritten only when the address
// is valid, so a refused entry stays as it was typed. A plain holding register of the ModbusAscii
// model, asked with -1 for type and access, comes back as WORD and read/write. For arrays the type
// returned is that of one element, without the array offset.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  const nx::modbus_ascii::AddressCheck result = nx::modbus_ascii::CheckAddress(
      ModelOfDevice(device), nx::modbus_ascii::SettingsOf(device),
      std::u16string_view(address, static_cast<std::size_t>(address.GetLength())), dataType, access);
  if (result.code != kAddressValid) return result.code;
  address = nx::modbus_ascii::NormalForm(result.address);
  dataType = result.address.dataType;
  access = result.address.access;
  return kAddressValid;
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CModbusAsciiDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) {
  return nx::modbus_ascii::pages::AssignDevicePage(pageEntry);
}

// Prepares a scan tag from its configured address. It returns 1 once the tag is laid out, and 0
// after logging an address that cannot be used.
int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  // The same settings serve the check and the layout, so the two cannot disagree about numbering
  // or block sizes.
  const nx::modbus_ascii::AsciiDeviceSettings settings = nx::modbus_ascii::SettingsOf(device);
  // An array type is its element type plus kArrayDataTypeOffset; the check works on the element
  // type alone.
  const bool arrayType = record->dataType >= kArrayDataTypeOffset;
  const int dataType = ScalarType(record->dataType);
  const WCHAR* address = record->tag->GetAddress();
  const nx::modbus_ascii::AddressCheck result =
      nx::modbus_ascii::CheckAddress(ModelOfDevice(device), settings, address, dataType, record->access);
  // An array type needs an address with array dimensions. The reverse is accepted: a scalar type
  // with an array address becomes an array below.
  if (result.code != kAddressValid || (arrayType && !result.address.IsArray())) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  // The checked type replaces the configured one, since the check may have chosen it, and the
  // array offset is put back on top.
  record->dataType =
      static_cast<DATATYPE>(result.address.dataType + (result.address.IsArray() ? kArrayDataTypeOffset : 0));
  nx::modbus_ascii::LayOutTag(result.address, settings, device->GetDriverNum(), *record);
  return 1;
}

NX_KIT_SLOT_HOOKS(g_channels)
