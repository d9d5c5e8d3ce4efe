// The DirectNet driver: its hooks, information block and slot table. Wiring only: the address
// check, models and the channel engine live beside it.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/adkoyo/common/serial_driver_block.h"
#include "drivers/adkoyo/directnet/addresses.h"
#include "drivers/adkoyo/directnet/device_prop.h"
#include "drivers/adkoyo/directnet/engine.h"
#include "drivers/adkoyo/directnet/models.h"
#include "drivers/adkoyo/directnet/strings.h"
#include "drivers/adkoyo/directnet/tag_fields.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_hooks.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::directnet;

CDriverChannelTable<CDirectNetChannel> g_channels;

int ModelOfDevice(CDevice* device) { return nx::adkoyo::ModelOfDevice(device, ModelIndex); }

}  // namespace

constexpr DriverDescription kDriverDescription = nx::adkoyo::SerialDriverDescription<ModelIndex, FillModelInfo>(
    DriverVersion(u"DirectNet", u"DirectNet Serial Driver", u"drv_directnet_serial"),
    {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3205, .familyId = 15}, 'N',
    kBlockBufferBytes, kModelCount, &g_channels);

// Older projects name the DL-250 without its "(-1)".
NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* model) {
  return nx::adkoyo::RenamedModel(model, NewModelName);
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  address = CString(nx::kit::UpperAscii(ViewOf(address)).c_str());
  DirectNetAddress parsed;
  return CheckAddress(ModelOfDevice(device), ViewOf(address), dataType, access, parsed);
}

int drv_ParseTagAddress(CScanTag* record) {
  const int model = ModelOfDevice(record->device);
  const auto check = [model](std::u16string_view text, int& dataType, int& access, DirectNetAddress& parsed) {
    return CheckAddress(model, text, dataType, access, parsed);
  };
  return ParseStoredAddress<DirectNetAddress>(*record, check, PlaceTag);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CDirectNetDeviceProp>(device, source);
}

NX_KIT_SLOT_HOOKS(g_channels)
