// The serial example driver, example_ser_u.dll: what it is (the description), its station
// numbers and addresses, and its slot hooks. Wiring only: the channel object is engine.*, the
// tags' fields and requests are common/.
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "platform/mfc/cstring_view.h"
#include "tests/example_driver/common/address_hooks.h"
#include "tests/example_driver/common/register_tags.h"
#include "tests/example_driver/common/strings.h"
#include "tests/example_driver/serial/engine.h"

namespace {

using namespace nx::example;

CDriverChannelTable<CRegisterSerialChannel> g_channels;

constexpr DWORD kDriverFlags = kDriverFlagTiming;
constexpr WCHAR kModelName[] = u"Station";
constexpr int kHighestStation = 255;

bool FillModel(int, CModelInfo& info) {
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(0);
  info.SetMaxID(kHighestStation);
  info.SetDefID(1);
  return true;
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Example Registers Serial", u"Example Registers Serial Driver", u"example_ser"),
    .identity = {.name = strings::kSerialDriverName, .driverId = 3901, .familyId = 90},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = {.nPort = 1, .dwBaudRate = 19200, .cParity = 'N', .dwReportErrors = 1},
             .blockBufferSize = kBlockBufferBytes},
    .flags = kDriverFlags,
    .models = {.count = 1, .index = SingleModelIndex<kModelName>, .fill = FillModel},
    .channels = &g_channels};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return nx::kit::ParseStation(ViewOf(deviceId), 0, kHighestStation) ? 1 : 0;
}

int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int& access) {
  return CheckTagAddress(address, dataType, access);
}

int drv_ParseTagAddress(CScanTag* record) { return ParseRegisterTag(record); }

NX_KIT_SLOT_HOOKS(g_channels)
