// The E5 driver: its hooks, information block and slot table. Wiring only: the parameter
// catalogue, address check, models and the channel engine live beside it.
#include "common/contract/channel.h"
#include "common/contract/custom_prop.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/omron_toyopuc_toshiba/common/hostlink/line_defaults.h"
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/addresses.h"
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/engine.h"
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/models.h"
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/pages/placeholder_pages.h"
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/strings.h"
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/tag_fields.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::omron::e5ser;

CDriverChannelTable<CE5Channel> g_channels;

// The framework's record alone: the driver keeps no settings of channels or devices.
class CE5Props final : public CCustomProp {
 public:
  CE5Props(CTableObj* owner, CE5Props*) : CCustomProp(owner, 0) {}
};

// Modem lines, timing, the encapsulation port, settings in XML and the framework's automatic
// demotion; the channel and device pages are placeholders the server is not told of.
constexpr DWORD kDriverFlags = kDriverFlagAutoDemotion | kDriverFlagModemLines | kDriverFlagTiming |
                               kDriverFlagEncapsulation | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0xC2101);

int ModelOfDevice(CDevice* device) {
  return device != nullptr && device->GetModel() != nullptr ? E5ModelIndex(device->GetModel()) : -1;
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Omron E5", u"Omron E5 Temperature Controller Driver", u"om_e5_ser"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3234, .familyId = 2},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = nx::omron::kHostLinkLine},
    .flags = kDriverFlags,
    .models = {.count = kModelCount,
               .index = [](const WCHAR* name) { return name != nullptr ? E5ModelIndex(name) : -1; },
               .fill = FillE5ModelInfo},
    .channels = &g_channels};

int drv_CreateChannel(CChannelContext* context, CChannel* channel) { return g_channels.Create(context, channel); }

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return nx::kit::ParseStation(ViewOf(deviceId), 0, kHighestUnit) ? 1 : 0;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  const E5Parameter* parameter = nullptr;
  const int code = ValidateE5Address(ModelOfDevice(device), ViewOf(address), dataType, access, parameter);
  if (code == kAddressValid) address = CString(parameter->mnemonic);
  return code;
}

int drv_ParseTagAddress(CScanTag* record) {
  int dataType = record->dataType;
  int access = record->access;
  const CString address(record->tag->GetAddress());
  const E5Parameter* parameter = nullptr;
  const int model = ModelOfDevice(record->device);
  if (ValidateE5Address(model, ViewOf(address), dataType, access, parameter) != kAddressValid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  record->dataType = static_cast<DATATYPE>(dataType);
  SetTagFields(*record, E5TagFields{.parameter = parameter->number,
                                    .followsDecimalPoint = parameter->followsDecimalPoint,
                                    .model = static_cast<std::int8_t>(model),
                                    .errorLogged = 0});
  record->flags.blockable = false;
  record->blockKey1 = 0;
  record->offset = 0;
  return 1;
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<CE5Props>(channel, source);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CE5Props>(device, source);
}

void drv_AssignChannelPropSheet(CDriverPageEntry* pageEntry) { pages::AssignChannelPage(pageEntry); }
int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry); }

void drv_DeleteChannel(int slot) { g_channels.Delete(slot); }
void drv_Tick(int slot, DWORD elapsedMs) { g_channels.Tick(slot, elapsedMs); }
void drv_ReceiveByte(int slot, BYTE byte, DWORD pending) { g_channels.ReceiveByte(slot, byte, pending); }
void drv_DecodeTagValue(int slot, CScanTag* record) { g_channels.DecodeTagValue(slot, record); }
// The driver generates no tags.
void drv_AutoGenerateTagDatabase(int, CDevice*) {}
