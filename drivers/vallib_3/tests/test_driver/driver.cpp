// The test driver: a small driver on the framework that the framework's own tests and the
// driver test host load. Its port is whatever port factory the test installs
// (TestDriverSetPortFactory, its one export beside the entry points).
#include <stdexcept>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/vallib_3/channel_port.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "drivers/vallib_3/tag_fields.h"
#include "drivers/vallib_3/tests/test_driver/addresses.h"
#include "drivers/vallib_3/tests/test_driver/test_channel.h"
#include "drivers/vallib_3/tests/test_driver/test_driver_info.h"
#include "platform/mfc/cstring_array.h"

namespace {

using test_driver::CTestChannel;

CDriverChannelTable<CTestChannel> g_channels;

// The model's name, as it is written.
int ModelIndex(const WCHAR* modelName) { return CString(modelName) == CString(test_driver::kModelName) ? 0 : -1; }

bool FillModel(int, CModelInfo& info) {
  info.SetName(test_driver::kModelName);
  info.SetMinID(0);
  info.SetMaxID(255);
  info.SetDefID(1);
  return true;
}

// Flags a test adds through the driver's registry key ("TestExtraFlags") before loading it.
DWORD ExtraFlags() { return FwReadRegistryDword(u"TestExtraFlags", 0); }

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = {.fileVersion = {1, 2, 3, 4},
                .productVersion = {1, 2, 0, 0},
                .productName = u"Test Driver",
                .fileDescription = u"Test Driver",
                .internalName = u"test_driver",
                .fileVersionText = u"1.2.3.4"},
    .identity = {.fixedName = test_driver::kDriverName,
                 .fixedFamily = test_driver::kFamilyName,
                 .driverId = test_driver::kDriverId,
                 .familyId = test_driver::kFamilyId},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = test_driver::kMaxChannels,
             .defaultComParams = {.nPort = 1, .dwBaudRate = 9600, .nDataBits = 8, .cParity = 'N', .nStopBits = 1},
             .blockBufferSize = test_driver::kBlockBufferSize},
    .registryFlags = ExtraFlags,
    .models = {.count = 1, .index = ModelIndex, .fill = FillModel},
    .channels = &g_channels};

NX_DRIVER_EXPORT void TestDriverSetPortFactory(CChannelPortFactory* factory) { SetChannelPortFactory(factory); }

// IDs are 0 to 255, in decimal.
int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  if (deviceId.IsEmpty() || deviceId.GetLength() > 3) return 0;
  int id = 0;
  for (int i = 0; i < deviceId.GetLength(); ++i) {
    const WCHAR digit = deviceId[i];
    if (digit < u'0' || digit > u'9') return 0;
    id = id * 10 + (digit - u'0');
  }
  return id <= 255 ? 1 : 0;
}

int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int& access) {
  test_driver::AddressProblem problem;
  if (!test_driver::ParseAddress(address, problem)) {
    return problem == test_driver::AddressProblem::OutOfRange ? kAddressOutOfRange : kAddressSyntaxError;
  }
  if (!test_driver::AcceptDataType(dataType)) return kAddressBadDataType;
  if (access == kAccessDriverChooses) access = kAccessReadWrite;
  return kAddressValid;
}

// Refuses to start while the driver's registry key says "FailStart".
void drv_Start() {
  if (FwReadRegistryDword(u"FailStart", 0) != 0) throw std::runtime_error("start refused by the registry");
}

int drv_ParseTagAddress(CScanTag* record) {
  test_driver::AddressProblem problem;
  const auto address = test_driver::ParseAddress(record->tag->GetAddress(), problem);
  int dataType = record->dataType;
  if (!address || !test_driver::AcceptDataType(dataType)) {
    LogTagAddressNotValid(*record, record->tag->GetAddress());
    return 0;
  }
  record->dataSize = 2;
  record->flags.blockable = address->blockable;
  record->blockKey1 = static_cast<DWORD>(record->device->GetIntId());
  record->blockKey2 = address->reg / test_driver::kRegistersPerBlock;
  record->offset = (address->reg % test_driver::kRegistersPerBlock) * 2;
  record->subAddress = 0;
  SetTagFields(*record, address->reg);
  return 1;
}

NX_FORWARD_SLOT_HOOKS(g_channels)
