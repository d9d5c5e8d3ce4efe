// The Modbus serial driver's hooks: its information block and models, address and device ID
// checks, settings objects, and the channel table that routes the channel hooks to the
// engine (engine.h).
#include <algorithm>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/modbus/drv_modbus_rtu/addresses.h"
#include "drivers/modbus/drv_modbus_rtu/engine.h"
#include "drivers/modbus/drv_modbus_rtu/models.h"
#include "drivers/modbus/drv_modbus_rtu/pages/device_pages.h"
#include "drivers/modbus/drv_modbus_rtu/pages/page_ids.h"
#include "drivers/modbus/drv_modbus_rtu/scan_fields.h"
#include "drivers/modbus/drv_modbus_rtu/settings.h"
#include "drivers/modbus/drv_modbus_rtu/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"

using nx::modbus_rtu::CModbusChannel;
using nx::modbus_rtu::CModbusDeviceProp;

namespace {

namespace strings = nx::modbus_rtu::strings;

// The one channel table of the driver: the description points to it and the slot hooks at the end
// of the file work on it, so both see the same channels.
CDriverChannelTable<CModbusChannel> g_channels;

// Modem lines, manual RTS, device pages, timing, tag generation, encapsulation,
// inter-request delay and device settings in XML, with the framework's automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagRtsManual | kDriverFlagDeviceProperties |
                               kDriverFlagTiming | kDriverFlagAutoTagGeneration | kDriverFlagEncapsulation |
                               kDriverFlagInterRequestDelay | kDriverFlagAutoDemotion | kDriverFlagDevicePropertiesXml;
// Pins the combined value, so that adding or dropping a flag stops the build until this number is
// changed on purpose as well.
static_assert(kDriverFlags == 0xE250B);

// Without a device, addresses are checked as for the plain Modbus model. With one, the result of
// FindModel goes on to CheckAddress as it is, empty or not.
std::optional<nx::modbus_rtu::Model> ModelOfDevice(CDevice* device) {
  if (device == nullptr) return nx::modbus_rtu::Model::Modbus;
  return nx::modbus_rtu::FindModel(device->GetModel());
}

}  // namespace

// The model entries are made from templates over the driver's own model functions. FindModel is
// used here and in ModelOfDevice, so the index in the description and the model an address is
// checked against come from the same lookup.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Modbus Serial", u"Modbus Serial Driver", u"drv_modbus_rtu"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3203, .familyId = 9},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = {.nPort = 1, .dwBaudRate = 9600, .cParity = 'E', .dwReportErrors = 1},
             .blockBufferSize = 252},
    // The device wizard's first and last page.
    .pages = {.channel = {0, 0, nx::modbus_rtu::pages::kDataAccessWizard},
              .deviceWizardPages = 6,
              .device = {0, 0, nx::modbus_rtu::pages::kErrorHandlingWizard}},
    .flags = kDriverFlags,
    .models = {.count = nx::modbus_rtu::kModelCount,
               .index = EnumeratedModelIndex<nx::modbus_rtu::FindModel>,
               .fill = FillEnumeratedModel<nx::modbus_rtu::ModelAt, nx::modbus_rtu::FillModelInfo>},
    .channels = &g_channels};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return nx::modbus_rtu::ParseDeviceId(deviceId) ? 1 : 0;
}

// The framework hands its own text to the check; a valid address is given back in its normal
// form through it.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  const nx::modbus_rtu::AddressCheck result = nx::modbus_rtu::CheckAddress(
      ModelOfDevice(device), nx::modbus_rtu::SettingsOf(device),
      std::u16string_view(address, static_cast<std::size_t>(address.GetLength())), dataType, access);
  // A refused address leaves before the assignments below, so its text stays as it was entered and
  // the code tells the caller why.
  if (result.code != nx::modbus_rtu::check::kValid) return result.code;
  address = nx::modbus_rtu::NormalForm(result.address);
  dataType = result.address.dataType;
  access = result.address.access;
  return result.code;
}

// The type made here must stay CModbusDeviceProp: OmniTableOf casts the device's property object
// to it without a check.
CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CModbusDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) {
  return nx::modbus_rtu::pages::AssignDevicePage(pageEntry);
}

void drv_Start() {
  // Any value but 0 switches the setting on: 5 is cut to 1 and gives true. A missing entry counts
  // as 0, off.
  nx::modbus_rtu::SetIgnoreAddressErrors(std::min<DWORD>(FwReadRegistryDword(u"IgnoreADRErr", 0), 1) != 0);
  nx::modbus_rtu::ReadOmniTextFolder();
}

// Checks the address as drv_IsAddressValid does, but then also lays the tag out in its record. The
// record must already have its device and its tag, as both are dereferenced here.
int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  // Taken once, so that the check and the layout below work from the same settings.
  const nx::modbus_rtu::ModbusDeviceSettings settings = nx::modbus_rtu::SettingsOf(device);
  int dataType = ScalarType(record->dataType);
  const WCHAR* address = record->tag->GetAddress();
  const nx::modbus_rtu::AddressCheck result =
      nx::modbus_rtu::CheckAddress(ModelOfDevice(device), settings, address, dataType, record->access);
  if (result.code != nx::modbus_rtu::check::kValid) {
    LogTagAddressNotValid(*record, address);
    // Returned before the record gets a data type or a layout from the address.
    return 0;
  }
  // The type found by the check replaces the record's own, and it is set first so that
  // ApplyToRecord works on a record that already has it.
  record->dataType = result.address.dataType;
  nx::modbus_rtu::ApplyToRecord(nx::modbus_rtu::LayOutTag(result.address, settings, device->GetDriverNum()), *record);
  return 1;
}

NX_KIT_SLOT_HOOKS(g_channels)
