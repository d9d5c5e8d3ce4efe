// The WAGO Ethernet driver: its hooks, information block, models and slot table, and what
// its devices' settings, tag generation and value decoding bring to the Modbus TCP channel
// object. Wiring only: addresses, settings, the catalogue and tag generation live beside it.
#include <atomic>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/modbus_tcp/ipv4_device_id.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_channel.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_slot_hooks.h"
#include "drivers/kit/settings/registry_switch.h"
#include "drivers/modbus/common/model_hints.h"
#include "drivers/modbus/drv_wago_tcp/addresses.h"
#include "drivers/modbus/drv_wago_tcp/decode.h"
#include "drivers/modbus/drv_wago_tcp/device_prop.h"
#include "drivers/modbus/drv_wago_tcp/models.h"
#include "drivers/modbus/drv_wago_tcp/pages/driver_pages.h"
#include "drivers/modbus/drv_wago_tcp/pages/page_ids.h"
#include "drivers/modbus/drv_wago_tcp/strings.h"
#include "drivers/modbus/drv_wago_tcp/tag_generation.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/resources/string_table.h"

namespace {

using namespace nx::wago;
using nx::modbus::CModbusTcpChannel;

constexpr int kMaxChannels = 100;
// The largest coil block, 800 coils, takes 100 bytes and fits as well.
constexpr DWORD kBlockBufferSize = 240;  // twice the largest register block
// Device pages, connect time-out, timing and bit 12, with the framework's automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagConnectTimeout | kDriverFlagTiming |
                               kDriverFlagReserved12 | kDriverFlagAutoDemotion;
// Pins the combined value: a change to one of the flag constants stops the build instead of
// changing what the driver reports.
static_assert(kDriverFlags == 0x41188);
constexpr std::uint16_t kOutputImageOffset = 512;
// The last start that is still shifted, itself included.
constexpr std::uint16_t kLastShiftedHoldingStart = 1024;

// Its address also tells OwnString which module's string table to read.
CDriverChannelTable<CModbusTcpChannel, kMaxChannels> g_channels;
// Set by drv_Start and read by DeviceOf for each address check; false until the driver has
// started.
std::atomic<bool> g_presetSingle{false};

// A text that cannot be loaded gives a placeholder made from its number, so callers need no error
// path.
std::u16string OwnString(UINT id) {
  return nx::resources::LoadStringOfModuleAt(&g_channels, id).value_or(nx::resources::MissingTextPlaceholder(id));
}

// A device of this driver only ever holds the settings object this driver made for it.
CWagoDeviceProp* PropOf(CDevice* device) {
  return device != nullptr ? static_cast<CWagoDeviceProp*>(device->GetCustomProp()) : nullptr;
}

// Falls back to the defaults, so an address can be checked before a device or its settings exist.
WagoSettings SettingsOf(CDevice* device) {
  CWagoDeviceProp* prop = PropOf(device);
  return prop != nullptr ? prop->Get() : WagoSettings{};
}

// Gathers what an address check needs: the settings, the preset switch and the unit number.
// drv_IsAddressValid and drv_ParseTagAddress both use it, so a tag is judged by the same rules
// when it is made and when it is scanned.
WagoDevice DeviceOf(CDevice* device) {
  WagoDevice wago{.settings = SettingsOf(device), .presetSingle = g_presetSingle.load()};
  const WCHAR* id = device != nullptr ? device->GetStringId() : nullptr;
  if (const auto address = nx::modbus::ParseIpv4DeviceId(id != nullptr ? id : u"")) {
    // The unit is the lowest byte of the address number: 0xC0A80107 gives 7. An ID that does not
    // parse leaves the unit at its default.
    wago.unit = static_cast<std::uint8_t>(*address & 0xFF);
  }
  return wago;
}

// Answers the shared channel code's questions about this driver. It holds no state and looks up
// the device's settings at each call, so one constant object serves all channels and a changed
// setting counts from the next call.
class WagoDialect final : public nx::modbus::ModbusTcpDialect {
 public:
  std::uint16_t PeerPort(CDevice* device) const override { return static_cast<std::uint16_t>(SettingsOf(device).port); }
  // Taking the request clears it, so a caller that gets true has to see the generation through. A
  // device without settings has no request.
  bool TakeGenerationRequest(CDevice* device) const override {
    CWagoDeviceProp* prop = PropOf(device);
    return prop != nullptr && prop->TakeGenerateRequest();
  }
  bool GenerateTags(CTagDatabaseContainer& container) const override {
    // The texts are matched by position and have to follow the order of the members of TagWords.
    const TagWords words{
        OwnString(strings::kSlot),        OwnString(strings::kDigitalInput), OwnString(strings::kDigitalOutput),
        OwnString(strings::kAnalogInput), OwnString(strings::kAnalogOutput), OwnString(strings::kByteIn),
        OwnString(strings::kByteOut),     OwnString(strings::kControlBits),  OwnString(strings::kStatusBits),
        OwnString(strings::kBit),         OwnString(strings::kCircuit),      OwnString(strings::kOver)};
    GenerateModuleTags(SettingsOf(container.GetDevice()).slots, words, container);
    return true;
  }
  bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> data, unsigned coilBit) const override {
    return DecodeWagoValue(record, data, coilBit);
  }
  // Reads reach the coupler's output image: output coils, and the first holding registers.
  std::uint16_t ReadStart(const nx::modbus::ModbusTcpFields& fields, std::uint16_t start) const override {
    // Coil start 0 is read at 512 and holding start 1024 at 1536, while holding start 1025 stays
    // as it is. Input coils and internal registers are not shifted.
    const bool shifted = fields.area == nx::modbus::TcpArea::OutputCoils ||
                         (fields.area == nx::modbus::TcpArea::HoldingRegisters && start <= kLastShiftedHoldingStart);
    return shifted ? static_cast<std::uint16_t>(start + kOutputImageOffset) : start;
  }
  bool GeneratesOnTick() const override { return true; }
  std::u16string Text(UINT id) const override { return OwnString(id); }
};

const WagoDialect g_dialect;

// Lists the address forms shown for a model, with the data type and whether it can be written.
// Each text has to keep its arguments in step with its format.
void AddHints(CModelInfo& info) {
  nx::modbus_hints::HintWriter hints(info);
  // Area 0 is writable and area 1 is not. The first line reads "000001-065536 Boolean".
  for (const WCHAR area : {u'0', u'1'}) {
    hints.Add(DATATYPE_BOOLEAN, area == u'0', u"%c%05d-%c%05d %s", area, 1, area, 65536, u"Boolean");
  }
  for (const WCHAR area : {u'3', u'4'}) {
    const bool writable = area == u'4';
    for (const DATATYPE type : nx::modbus_hints::kRegisterTypes) {
      const WCHAR* name = DataTypeName(type);
      // The last address depends on the type, since a value of more than one register has to start
      // earlier to fit.
      const int last = nx::modbus_hints::LastAddressFor(type);
      hints.Add(type, writable, u"%c%05d-%c%05d %s", area, 1, area, last, name);
      hints.Add(type, writable, u"%c%05d-%c%05d [r][c] %s", area, 1, area, last, name);
    }
    // One line covers the bits: "400001.0-465536.0...400001.15-465536.15 Boolean" for area 4.
    hints.Add(DATATYPE_BOOLEAN, writable, u"%c%05d.0-%c%05d.0...%c%05d.15-%c%05d.15 %s", area, 1, area, 65536, area, 1,
              area, 65536, u"Boolean");
    hints.Add(DATATYPE_BYTE, writable, u"%c%05dL-%c%05dL %s", area, 1, area, 65536, u"Byte");
    hints.Add(DATATYPE_BYTE, writable, u"%c%05dH-%c%05dH %s", area, 1, area, 65536, u"Byte");
  }
}

// The index is used without a test and has to lie from 0 to kModelCount - 1, the range the
// description's model count announces.
bool FillModel(int index, CModelInfo& info) {
  // The copy gives SetName a terminated text, which a string view does not promise.
  const std::u16string name(kModelNames[static_cast<std::size_t>(index)]);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetDefStringID(u"255.255.255.255");
  info.SetMaxDevices(kMaxDevicesPerChannel);
  AddHints(info);
  return true;
}

}  // namespace

// The device wizard's first and last page.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"WAGO Ethernet", u"WAGO Ethernet Driver", u"drv_wago_tcp"),
    .identity = {.name = strings::kDriverName},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = kMaxChannels, .blockBufferSize = kBlockBufferSize},
    .pages = {.channel = {0, 0, nx::wago::pages::kTcpIpWizard},
              .deviceWizardPages = 3,
              .device = {0, 0, nx::wago::pages::kSlotsWizard}},
    .flags = kDriverFlags,
    .models = {.count = kModelCount, .index = [](const WCHAR* name) { return ModelIndex(name); }, .fill = FillModel},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return nx::modbus::NormalizeIpv4DeviceId(deviceId) ? 1 : 0;
}

// The caller's address, type and access change only when the address is valid; otherwise they keep
// what was entered and the code tells why.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  const WagoAddressCheck check = CheckWagoAddress(
      std::u16string_view(static_cast<const WCHAR*>(address), address.GetLength()), DeviceOf(device), dataType, access);
  if (check.code == kAddressValid) {
    address = check.normalForm;
    dataType = check.dataType;
    access = check.access;
  }
  return check.code;
}

// Checks a tag's address again for the scan and places the tag in the record. Only a 1 means that
// the record was filled in.
int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  const WagoDevice wago = DeviceOf(device);
  // Array types are numbered from DATATYPE_STRING_ARRAY up. The check runs on the element type, so
  // whether the tag is an array is kept here for the comparison below.
  const bool isArray = record->dataType >= DATATYPE_STRING_ARRAY;
  const int dataType = ScalarType(record->dataType);
  const WCHAR* text = record->tag->GetAddress();
  // The access was settled when the tag was made; the scan takes the address as it is.
  const WagoAddressCheck check = CheckWagoAddress(text != nullptr ? text : u"", wago, dataType, kAccessDriverChooses);
  // Address and type have to agree: an array address on a scalar tag is refused, and so is a
  // scalar address on an array tag.
  if (check.code != kAddressValid || check.isArray != isArray) {
    LogTagAddressNotValid(*record, text);
    return 0;
  }
  PlaceWagoTag(check, wago.settings, device->GetDriverNum(), *record);
  return 1;
}

// With a source the new object takes over its settings; without one it holds the defaults.
CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CWagoDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::wago::pages::AssignDevicePage(entry); }

void drv_Start() {
  FwLogMessage(strings::kStarted);
  // Read once per start, so a changed registry value counts from the next start. The default of 0
  // leaves the switch off.
  g_presetSingle = nx::kit::RegistrySwitch(u"UsePresetSingle", 0);
}

void drv_Stop() { FwLogMessage(strings::kStopped); }

// Ties the shared slot hooks to this driver's channels and dialect, so both have to be defined
// above.
NX_MODBUS_TCP_SLOT_HOOKS(g_channels, g_dialect)
