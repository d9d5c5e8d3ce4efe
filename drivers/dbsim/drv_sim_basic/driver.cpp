// The simulator driver (drv_sim_basic): devices that exist only in memory, with constant,
// ramping and string registers and value functions. The framework's hooks, wired to the
// files beside this one.
#include <memory>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/dbsim/drv_sim_basic/page_templates.h"
#include "drivers/dbsim/drv_sim_basic/sim_channel.h"
#include "drivers/dbsim/sim_common/addresses.h"
#include "drivers/dbsim/sim_common/channel_prop.h"
#include "drivers/dbsim/sim_common/device_ids.h"
#include "drivers/dbsim/sim_common/driver_identity.h"
#include "drivers/dbsim/sim_common/function_table.h"
#include "drivers/dbsim/sim_common/models.h"
#include "drivers/dbsim/sim_common/settings.h"
#include "drivers/dbsim/sim_common/strings.h"
#include "drivers/dbsim/sim_common/tag_area.h"
#include "drivers/dbsim/sim_common/tag_attach.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/resources/library.h"

namespace {

using nx::dbsim::CSimChannel;

// Filled with one CSimChannel for a running channel; the table reaches the framework through
// kDriverDescription and the slot hooks at the end.
CDriverChannelTable<CSimChannel> g_channels;
// Between drv_Start and drv_Stop.
std::unique_ptr<nx::dbsim::CSimFunctionTable> g_functions;

CString DefaultDataFile() {
  return nx::dbsim::DefaultPersistenceFile(nx::resources::ModuleFileName(FwGetResourceHandle()),
                                           nx::dbsim::CSimulatorChannelProp::kDefaultFileName);
}

// The function item of the tag, shared by every tag of the device with the same address.
bool AttachFunction(CScanTag& record, const nx::dbsim::SimFunctionParams& function) {
  // Without the table, outside drv_Start and drv_Stop, the function tag is refused and
  // drv_ParseTagAddress returns 0.
  if (g_functions == nullptr) return false;
  // The key joins device name and address text, so the same RAMP text on two devices gives two
  // items that count independently.
  CString key;
  record.GetDeviceName(key);
  key += u'-';
  key += record.tag->GetAddress();
  nx::dbsim::TagArea area{.kind = nx::dbsim::kAreaFunction};
  area.item = g_functions->GetItem(key, function);
  area.table = g_functions.get();
  // The area is stored even when no item was had, which is why drv_ReleaseTag tests the item and
  // table for null.
  nx::dbsim::StoreArea(record, area);
  return area.item != nullptr;
}

}  // namespace

// The page numbers 20006 and 30006 must equal those in kSimPersistencePage, under which the
// dialogs are registered.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Simulator", u"Simulator Driver", u"drv_sim_basic"),
    .identity = {.name = nx::dbsim::strings::kDriverName},
    .port = {.maxChannels = nx::dbsim::kSimMaxChannels},
    .pages = nx::dbsim::SimPages(20006, 30006),
    .flags = nx::dbsim::kSimDriverFlags,
    .models = {.count = nx::dbsim::kModelCount, .index = nx::dbsim::SimModelIndex, .fill = nx::dbsim::FillSimModelInfo},
    .channels = &g_channels};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return nx::dbsim::IsDeviceIdValid(deviceId) ? 1 : 0;
}

// Returns 0 for a valid address and rewrites the arguments: k1 with the default type on a 16 Bit
// Device becomes K0001, Word, access 1. A null device is checked with a null model.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return nx::dbsim::FormatSimAddress(device != nullptr ? device->GetModel() : nullptr, address, dataType, access);
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCopiedProp<nx::dbsim::CSimulatorChannelProp>(source, channel, DefaultDataFile());
}

void drv_AssignChannelPropSheet(CDriverPageEntry* entry) {
  nx::dbsim::AssignItemPersistencePage(entry, nx::dbsim::kSimPersistencePage);
}

// Both steps must come before channels run: function tags need the table, and CSimChannel's
// constructor reads the strings setting.
void drv_Start() {
  g_functions = std::make_unique<nx::dbsim::CSimFunctionTable>();
  nx::dbsim::LoadInitStringsSetting();
}

// Function areas keep a plain pointer to this table, so their tags must be released before it is
// destroyed.
void drv_Stop() {
  g_functions.reset();
  nx::dbsim::SaveInitStringsSetting();
}

// The check works on copies and may change them. AttachRegister needs the checked type, since a
// default type has by then become a real one, such as Word for K0001 on a 16 Bit Device.
int drv_ParseTagAddress(CScanTag* record) {
  CString address = record->tag->GetAddress();
  int type = record->dataType;
  int access = record->access;
  nx::dbsim::CSimAddress parsed;
  if (nx::dbsim::CheckSimAddress(record->device->GetModel(), address, type, access, parsed) != kAddressValid) {
    LogTagAddressNotValid(*record, record->tag->GetAddress());
    return 0;
  }
  if (parsed.kind == nx::dbsim::kAreaFunction) return AttachFunction(*record, parsed.function) ? 1 : 0;
  nx::dbsim::AttachRegister(*record, parsed.kind, parsed.where, parsed.mask, type);
  return 1;
}

// Only function items are handed back to their table; for a register area there is nothing to do
// here.
void drv_ReleaseTag(CScanTag* record) {
  const nx::dbsim::TagArea area = nx::dbsim::AreaOf(*record);
  if (area.kind == nx::dbsim::kAreaFunction && area.item != nullptr && area.table != nullptr) {
    area.table->ReleaseItem(area.item);
  }
}

NX_FORWARD_SLOT_HOOKS(g_channels)
