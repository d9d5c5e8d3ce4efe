// The ROC serial driver, roc_ser_u.dll: a master of Fisher ROC300-series units and FloBoss flow
// computers over the channel's serial port. Wiring only: the channel, addresses, settings and
// values are the family's (drivers/honeywell_roc/common/roc), the models and tables models.*,
// the tag generation's rules and parameter list generation.*.
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "drivers/honeywell_roc/common/roc/addresses.h"
#include "drivers/honeywell_roc/common/roc/channel.h"
#include "drivers/honeywell_roc/common/roc/dialect.h"
#include "drivers/honeywell_roc/common/roc/pages/device_pages.h"
#include "drivers/honeywell_roc/common/roc/pages/page_ids.h"
#include "drivers/honeywell_roc/common/roc/settings.h"
#include "drivers/honeywell_roc/common/roc/strings.h"
#include "drivers/honeywell_roc/common/roc/tag_fields.h"
#include "drivers/honeywell_roc/common/wiring/driver_hooks.h"
#include "drivers/honeywell_roc/common/wiring/driver_info.h"
#include "drivers/honeywell_roc/roc_ser/generation.h"
#include "drivers/honeywell_roc/roc_ser/models.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"

namespace {

using namespace nx::roc_ser;
namespace roc = nx::roc;
namespace strings = nx::roc::strings;

// The description stores this table's address and the slot hooks work on the same object, so it
// has static storage and both see the same channels.
CDriverChannelTable<roc::CRocChannel> g_channels;

constexpr DWORD kBlockBufferBytes = 240;
// These two IDs must equal the ones channel_page.cpp registers its templates under, 20001 for the
// wizard and 30001 for the property sheet; each file keeps its own copy.
constexpr UINT kDriverSetupWizard = 20001;
constexpr UINT kDriverSetupProperty = 30001;

// Built at the first call and shared from then on. RulesFor(-1) stands for no particular model,
// the value FlagsOfModel also gives for an unknown name. RulesFor takes the address of Tables(),
// so this first call also loads the point tables and logs their refused lines.
const roc::RocDialect& Dialect() {
  static const roc::RocDialect dialect{
      .rules = RulesFor(-1), .modelFlags = FlagsOfModel, .generation = &GenerationRules()};
  return dialect;
}

// No device and a device whose model name is not in the list end up alike, with -1.
int FlagsOfDevice(CDevice* device) { return device != nullptr ? FlagsOfModel(device->GetModel()) : -1; }

// The window size is read from the dialect, so address checks and the channels' dialect cannot
// drift apart. The first call therefore builds the dialect too.
const roc::wiring::AddressHooks& AddressHooks() {
  static const roc::wiring::AddressHooks hooks{
      .modelOf = FlagsOfDevice, .rulesFor = RulesFor, .check = roc::CheckAddress, .windowBytes = Dialect().windowBytes};
  return hooks;
}

}  // namespace

// ModelIndex and FillModelInfo must agree on numbering: both use the position in kModels, 0 to
// kModelCount - 1.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Fisher ROC Serial", u"Fisher ROC Serial Driver", u"roc_ser"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3324, .familyId = 22},
    .port = roc::wiring::SerialPort(kBlockBufferBytes),
    .pages = roc::wiring::kDevicePages,
    .flags = roc::wiring::kDriverFlags,
    .models = {.count = kModelCount, .index = ModelIndex, .fill = FillModelInfo},
    .channels = &g_channels};

NX_ROC_DRIVER_HOOKS(AddressHooks(), kDriverSetupWizard, kDriverSetupProperty)

NX_KIT_SLOT_HOOKS(g_channels, Dialect())
