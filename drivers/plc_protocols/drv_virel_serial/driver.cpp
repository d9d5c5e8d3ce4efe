// The Virel serial driver's hooks: its information block and models, device IDs (station
// numbers 0-255), the address hooks and settings objects of the family, its pages, and the
// channel table that routes the channel hooks to the engine (engine.h).
#include "common/contract/model_info.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/plc_protocols/common/virel/address_hooks.h"
#include "drivers/plc_protocols/common/virel/models.h"
#include "drivers/plc_protocols/common/virel/pages/channel_page.h"
#include "drivers/plc_protocols/common/virel/settings.h"
#include "drivers/plc_protocols/drv_virel_serial/engine.h"
#include "drivers/plc_protocols/drv_virel_serial/page_ids.h"
#include "drivers/plc_protocols/drv_virel_serial/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/text/numbers.h"

namespace {

namespace strings = nx::virel_serial::strings;
namespace pages = nx::virel_serial::pages;
using nx::virel::kSerialModels;
using nx::virel_serial::CVirelSerialChannel;

constexpr int kMaxChannels = 100;
constexpr int kMaxStation = 255;
// One device for each station number from 0 to kMaxStation, so the two constants have to change
// together.
constexpr int kMaxDevicesPerChannel = 256;
// Device and channel pages, device XML, modem lines, timing and encapsulation, with the
// framework's automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagDeviceProperties | kDriverFlagChannelProperties |
                               kDriverFlagTiming | kDriverFlagEncapsulation | kDriverFlagAutoDemotion |
                               kDriverFlagDevicePropertiesXml;
// Pins the combined value, so that a flag added, dropped or renumbered stops the build instead of
// quietly changing what the driver reports to the framework.
static_assert(kDriverFlags == 0xC2119);

// The one table of engine objects. The description hands it out and the slot hooks at the end of
// the file work on it, so both reach the same channels.
CDriverChannelTable<CVirelSerialChannel, kMaxChannels> g_channels;

// The index is not checked here: it must be below kSerialModels.size(), the count given in the
// description, or the table is read past its end.
bool FillModel(int index, CModelInfo& info) {
  // Copied into a string so that SetName gets zero-terminated text.
  const std::u16string name(kSerialModels[static_cast<std::size_t>(index)].name);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMaxID(kMaxStation);
  // New devices start at station 1, although 0 is accepted as well.
  info.SetDefID(1);
  info.SetMaxDevices(kMaxDevicesPerChannel);
  nx::virel::AddAddressHints(info, kSerialModels[static_cast<std::size_t>(index)].model);
  return true;
}

}  // namespace

// Count, index and fill all work on kSerialModels, so a model's position means the same in each.
// The default line is 9600 baud, 7 data bits, even parity and 1 stop bit; 7 bits are enough for
// the characters of Modbus ASCII, the protocol the engine falls back on, while RTU frames need 8.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Brandlow Virel Serial", u"Brandlow Virel Serial Driver", u"drv_virel_serial"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3322, .familyId = 27},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = kMaxChannels,
             .defaultComParams = {.nPort = 1,
                                  .dwBaudRate = 9600,
                                  .nDataBits = 7,
                                  .cParity = 'E',
                                  .nStopBits = 1,
                                  .dwUseModem = 0,
                                  .dwFlowControl = 0,
                                  .dwReportErrors = 1},
             .blockBufferSize = 240},
    .pages = {.channel = {pages::kProtocol.wizard, pages::kProtocol.property, pages::kBlockSizes.wizard,
                          pages::kBlockSizes.property},
              .deviceWizardPages = static_cast<WORD>(pages::kDevicePages.size()),
              .channelWizardPages = 1,
              .device = {pages::kProtocol.wizard, pages::kProtocol.property, pages::kDataEncoding.wizard,
                         pages::kDataEncoding.property}},
    .flags = kDriverFlags,
    .models = {.count = kSerialModels.size(),
               .index = [](const WCHAR* name) { return nx::virel::ModelIndexOf(kSerialModels, name); },
               .fill = FillModel},
    .channels = &g_channels};

// An older project's model name.
NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* model) {
  // Null goes back as null, before the rename table is asked.
  if (model == nullptr) return model;
  const auto renamed = nx::virel::SerialModelRename(model);
  // The caller gets a bare pointer: either its own text or the new name. The new name must
  // therefore be zero-terminated and live longer than this call, as a constant table's text does.
  return renamed ? renamed->data() : model;
}

// The station number, read as a decimal number, 0 to 255.
NX_DRIVER_EXPORT int fn_IsDeviceIDValidEx(CChannel*, CDevice*, const WCHAR*, CString& deviceId, CString*) {
  const std::int32_t station =
      nx::text::ParseLong(std::u16string_view(deviceId, static_cast<std::size_t>(deviceId.GetLength()))).value;
  // "0" and "255" pass, "-1" and "256" do not. The ID text is left as typed and no error text is
  // filled in.
  return station >= 0 && station <= kMaxStation ? 1 : 0;
}

// The older form of the check. The device is passed as null, which is fine because the function
// above does not use it.
int drv_IsDeviceIDValid(CChannel* channel, const WCHAR* model, CString& deviceId, CString* errorText) {
  return fn_IsDeviceIDValidEx(channel, nullptr, model, deviceId, errorText);
}

// Takes the same model table and the same empty third argument as drv_ParseTagAddress. Keep the
// two alike, or an address accepted here could be parsed by other rules later.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return nx::virel::CheckAddressHook(device, kSerialModels, {}, address, dataType, access);
}

// The record is dereferenced at once, so it must not be null. The hook's result becomes 1 or 0 for
// the framework.
int drv_ParseTagAddress(CScanTag* record) { return nx::virel::ParseTagHook(*record, kSerialModels, {}, 0) ? 1 : 0; }

// The engine looks for exactly this type with a dynamic_cast when it reads the channel's protocol;
// with any other object it would fall back to ASCII.
CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<nx::virel::CVirelChannelProp>(channel, source);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<nx::virel::CVirelDeviceProp>(device, source);
}

void drv_AssignChannelPropSheet(CDriverPageEntry* entry) {
  nx::virel::pages::AssignProtocolPage(entry, pages::kProtocol);
}

// The same page list gives the description its number of device wizard pages, so a page added to
// the list is counted there too.
int drv_AssignDevicePropSheet(CDriverPageEntry* entry) {
  return nx::virel::pages::AssignSerialDevicePage(entry, pages::kDevicePages);
}

// Must come after g_channels, which the generated hooks use by name.
NX_KIT_SLOT_HOOKS(g_channels)
