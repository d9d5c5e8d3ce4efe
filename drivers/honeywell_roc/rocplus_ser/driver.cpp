// The ROC Plus serial driver, rocplus_ser_u.dll: a master of ROC809 and ROC827 flow computers
// over the channel's serial port. Wiring only: the channel, settings, pages and values are the
// ROC family's (drivers/honeywell_roc/common/roc) with the ROC Plus line of the dialect below,
// the models and the address check the ROC Plus code's (common/rocplus), the data files
// models.*, the tag generation's rules generation.*.
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "drivers/honeywell_roc/common/roc/channel.h"
#include "drivers/honeywell_roc/common/roc/dialect.h"
#include "drivers/honeywell_roc/common/roc/pages/device_pages.h"
#include "drivers/honeywell_roc/common/roc/pages/page_ids.h"
#include "drivers/honeywell_roc/common/roc/settings.h"
#include "drivers/honeywell_roc/common/roc/strings.h"
#include "drivers/honeywell_roc/common/rocplus/catalogue_check.h"
#include "drivers/honeywell_roc/common/wiring/driver_hooks.h"
#include "drivers/honeywell_roc/common/wiring/driver_info.h"
#include "drivers/honeywell_roc/rocplus_ser/generation.h"
#include "drivers/honeywell_roc/rocplus_ser/models.h"
#include "drivers/honeywell_roc/rocplus_ser/page_ids.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"

namespace {

using namespace nx::rocplus_ser;
namespace roc = nx::roc;
namespace rocplus = nx::rocplus;
namespace strings = nx::roc::strings;

CDriverChannelTable<roc::CRocChannel> g_channels;

// A block's window, which the block buffer holds.
constexpr int kBlockBytes = 220;

// The ROC Plus line: 213 bytes of general configuration kept, replies of up to 256 bytes,
// batches of 212 bytes, 220-byte blocks, the version text read, the I/O map by opcode 50, the
// clock's four-digit year, a failed clock set making the initialisation due; and its tag
// generation.
const roc::RocDialect& Dialect() {
  static const roc::RocDialect dialect{.configBytes = 213,
                                       .dataReplyBytes = 256,
                                       .batchBytes = 212,
                                       .windowBytes = kBlockBytes,
                                       .versionStep = true,
                                       .ioMap = roc::IoMapRequest::ByConfiguration,
                                       .year = nx::protocols::roc::YearForm::Word,
                                       .rocClock = false,
                                       .clockFailureReinitialises = true,
                                       .rules = RulesFor(-1),
                                       .modelFlags = MaskOfModel,
                                       .generation = &GenerationRules()};
  return dialect;
}

int MaskOfDevice(CDevice* device) { return device != nullptr ? MaskOfModel(device->GetModel()) : -1; }

const roc::wiring::AddressHooks& AddressHooks() {
  static const roc::wiring::AddressHooks hooks{.modelOf = MaskOfDevice,
                                               .rulesFor = RulesFor,
                                               .check = rocplus::CheckCatalogueAddress,
                                               .windowBytes = Dialect().windowBytes};
  return hooks;
}

int ModelIndex(const WCHAR* name) { return rocplus::ModelIndex(name); }

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Fisher ROC Plus Serial", u"Fisher ROC Plus Serial Driver", u"rocplus_ser"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3324, .familyId = 22},
    .port = roc::wiring::SerialPort(kBlockBytes),
    .pages = roc::wiring::kDevicePages,
    .flags = roc::wiring::kDriverFlags,
    .models = {.count = rocplus::kModelCount, .index = ModelIndex, .fill = FillModelInfo},
    .channels = &g_channels};

NX_ROC_DRIVER_HOOKS(AddressHooks(), pages::kDriverSetupWizard, pages::kDriverSetupProperty)

NX_KIT_SLOT_HOOKS(g_channels, Dialect())
