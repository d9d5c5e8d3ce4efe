// The user-configurable driver (txndrv): its description, settings hooks and the export of its
// global data for the binary project file. Wiring only: the data services live beside it.
#include <string>

#include "common/contract/driver_info.h"
#include "common/contract/model_info.h"
#include "drivers/usercfg/txndrv/channel_settings.h"
#include "drivers/usercfg/txndrv/device_settings.h"
#include "drivers/usercfg/txndrv/global_data.h"
#include "drivers/usercfg/txndrv/strings.h"
#include "drivers/usercfg/txndrv/txn_channel.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/services.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"

namespace {

namespace strings = nx::txndrv::strings;

constexpr int kMaxChannels = 256;
constexpr int kMaxDevicesPerChannel = 256;
constexpr WCHAR kModelName[] = u"Default";
// The file beside the module of the key that seals the devices' passwords.
constexpr WCHAR kPasswordKeyFile[] = u"txndrv_passwords.key";

CDriverChannelTable<nx::txndrv::CTxnChannel, kMaxChannels> g_channels;

// A bit the server reads from this driver's block beside the named ones.
constexpr DWORD kDriverFlagBit16 = 1u << 16;
// The settings objects go through XML projects too (they carry nothing there, and a channel
// with settings would not load from XML without it).
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagDeviceProperties | kDriverFlagChannelProperties |
                               kDriverFlagSlave | kDriverFlagTiming | kDriverFlagReserved12 | kDriverFlagEncapsulation |
                               kDriverFlagUnsolicitedListener | kDriverFlagBit16 | kDriverFlagInterRequestDelay |
                               kDriverFlagAutoDemotion | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0xFB139);

bool FillModel(int, CModelInfo& info) {
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(0);
  info.SetMaxID(255);
  info.SetDefID(0);
  info.SetMaxDevices(kMaxDevicesPerChannel);
  info.SetMinInterRequestDelayMS(0);
  info.SetMaxInterRequestDelayMS(300000);
  info.SetDefInterRequestDelayMS(0);
  return true;
}

std::u16string PasswordKeyPath() {
  const std::u16string module = nx::resources::ModuleFileName(FwGetResourceHandle());
  return module.empty() ? std::u16string() : nx::paths::Join(nx::paths::Folder(module), kPasswordKeyFile);
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"User Configurable", u"User Configurable Driver", u"txndrv"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3258},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = kMaxChannels,
             .defaultComParams = {.nPort = 1, .dwBaudRate = 9600, .cParity = 'N', .dwReportErrors = 1}},
    .flags = kDriverFlags,
    .models = {.count = 1, .index = SingleModelIndex<kModelName>, .fill = FillModel},
    .channels = &g_channels};

NX_FORWARD_SLOT_HOOKS(g_channels)

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCopiedProp<nx::txndrv::CTxnChannelProp>(source, channel);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCopiedProp<nx::txndrv::CTxnDeviceProp>(source, device, PasswordKeyPath());
}

// The server's binary project load (nonzero) or save of the driver's global data, at the file's
// position; 1 on success. There is no XML counterpart: XML projects carry none of it.
NX_DRIVER_EXPORT int fn_LoadSaveGlobalData(int load, CFile* file) {
  if (file == nullptr) return 0;
  return nx::txndrv::GlobalData().LoadOrSaveForProject(load != 0, file) ? 1 : 0;
}
