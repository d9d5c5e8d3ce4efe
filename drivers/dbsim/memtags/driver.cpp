// The memory-based driver (memtags): devices whose D registers and strings hold what was
// written to them, optionally kept between runs. Built on the simulator's code; the
// framework's hooks, wired to the files beside this one.
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/dbsim/memtags/addresses.h"
#include "drivers/dbsim/memtags/channel_prop.h"
#include "drivers/dbsim/memtags/mem_channel.h"
#include "drivers/dbsim/memtags/models.h"
#include "drivers/dbsim/memtags/page_templates.h"
#include "drivers/dbsim/memtags/strings.h"
#include "drivers/dbsim/sim_common/channel_prop.h"
#include "drivers/dbsim/sim_common/device_ids.h"
#include "drivers/dbsim/sim_common/driver_identity.h"
#include "drivers/dbsim/sim_common/settings.h"
#include "drivers/dbsim/sim_common/strings.h"
#include "drivers/dbsim/sim_common/tag_attach.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/resources/library.h"

namespace {

namespace strings = nx::memtags::strings;
// The name is the simulator's text, which this module's table words as its own.
constexpr UINT kNameText = nx::dbsim::strings::kDriverName;

using nx::memtags::CMemChannel;

// The driver description below is constexpr and holds this table's address, which is why the table
// needs static storage.
CDriverChannelTable<CMemChannel> g_channels;

// Derived from this module's own file name, so the default is worked out when a property is
// created rather than fixed at build time.
CString DefaultDataFile() {
  return nx::dbsim::DefaultPersistenceFile(nx::resources::ModuleFileName(FwGetResourceHandle()),
                                           nx::memtags::CMemBasedChannelProp::kDefaultFileName);
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Memory Based", u"Memory Based Driver", u"memtags"),
    .identity = {.name = kNameText, .family = strings::kFamilyName, .driverId = 3289, .familyId = 24},
    .port = {.maxChannels = nx::dbsim::kSimMaxChannels},
    .pages = nx::dbsim::SimPages(20766, 30766),
    .flags = nx::dbsim::kSimDriverFlags,
    .models = {.count = nx::memtags::kModelCount,
               .index = nx::memtags::MemModelIndex,
               .fill = nx::memtags::FillMemModelInfo},
    .channels = &g_channels};

// Only the ID text is judged; channel, model and the last argument play no part. The bool becomes
// the 1 or 0 that the hook returns.
int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return nx::dbsim::IsDeviceIdValid(deviceId) ? 1 : 0;
}

// Without a device the model name goes on as null. On success the caller's address is replaced by
// its canonical form, and data type and access may change too.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return nx::memtags::FormatMemAddress(device != nullptr ? device->GetModel() : nullptr, address, dataType, access);
}

// The source property, the owning channel and the default file all go to the shared helper, so a
// new channel and a copied one take the same path.
CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCopiedProp<nx::memtags::CMemBasedChannelProp>(source, channel, DefaultDataFile());
}

// The page's behaviour is the simulator's; only the page template is this driver's own.
void drv_AssignChannelPropSheet(CDriverPageEntry* entry) {
  nx::dbsim::AssignItemPersistencePage(entry, nx::memtags::kMemPersistencePage);
}

// CMemChannel reads this setting in its constructor to set up its device table, so it has to be
// loaded before the first channel is created.
void drv_Start() { nx::dbsim::LoadInitStringsSetting(); }
void drv_Stop() { nx::dbsim::SaveInitStringsSetting(); }

// Returns 1 once the record is attached to its register, or 0 after logging an address that fails
// the check.
int drv_ParseTagAddress(CScanTag* record) {
  // The check upper-cases its argument, so it works on a copy. The log call fetches the address
  // from the tag again and shows it as configured.
  CString address = record->tag->GetAddress();
  int type = record->dataType;
  int access = record->access;
  nx::memtags::MemAddress parsed;
  if (nx::memtags::CheckMemAddress(record->device->GetModel(), address, type, access, parsed) != kAddressValid) {
    LogTagAddressNotValid(*record, record->tag->GetAddress());
    return 0;
  }
  // Passes on the type as the check resolved it, which can differ from the record's own data type.
  nx::dbsim::AttachRegister(*record, parsed.kind, parsed.where, parsed.mask, type);
  return 1;
}

NX_FORWARD_SLOT_HOOKS(g_channels)
