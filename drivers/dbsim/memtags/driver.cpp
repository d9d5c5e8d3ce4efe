// The memory-based driver (memtags): devices whose D registers and strings hold what was
// written to them, optionally kept between runs. Built on the simulator's code; the
// framework's hooks, wired to the files beside this one.
#include <memory>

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
#include "drivers/dbsim/sim_common/module_text.h"
#include "drivers/dbsim/sim_common/settings.h"
#include "drivers/dbsim/sim_common/strings.h"
#include "drivers/dbsim/sim_common/tag_attach.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/resources/library.h"
#include "platform/resources/version.h"

namespace {

// What the driver announces of itself (its description and version) when it starts.
constexpr nx::resources::ModuleVersionRecord kVersion{
    .fileVersion = {1, 0, 0, 0},
    .productVersion = {1, 0, 0, 0},
    .productName = u"Memory Based",
    .fileDescription = u"Memory Based Driver",
    .internalName = u"memtags",
    .fileVersionText = u"1.0.0.0",
};
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

using nx::memtags::CMemChannel;

constexpr DWORD kDriverId = 3289;
constexpr DWORD kFamilyId = 24;
constexpr DWORD kWizardPage = 20766;
constexpr DWORD kSheetPage = 30766;

CDriverChannelTable<CMemChannel> g_channels;

CString DefaultDataFile() {
  return nx::dbsim::DefaultPersistenceFile(nx::resources::ModuleFileName(FwGetResourceHandle()),
                                           nx::memtags::CMemBasedChannelProp::kDefaultFileName);
}

}  // namespace

int drv_GetDriverInfo(_tagDRIVERINFO* info) {
  nx::dbsim::FillSimDriverInfo(
      *info, nx::dbsim::SimDriverIdentity{.name = nx::dbsim::ModuleText(nx::dbsim::strings::kDriverName),
                                          .modelCount = nx::memtags::kModelCount,
                                          .driverId = kDriverId,
                                          .wizardPage = kWizardPage,
                                          .sheetPage = kSheetPage,
                                          .familyId = kFamilyId,
                                          .familyName = nx::dbsim::ModuleText(nx::memtags::strings::kFamilyName)});
  return 1;
}

int drv_GetModelIndex(const WCHAR* modelName) { return nx::memtags::MemModelIndex(modelName); }

int drv_GetModelInfo(int index, CModelInfo* info) {
  return info != nullptr && nx::memtags::FillMemModelInfo(index, *info) ? 1 : 0;
}

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return nx::dbsim::IsDeviceIdValid(deviceId) ? 1 : 0;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return nx::memtags::FormatMemAddress(device != nullptr ? device->GetModel() : nullptr, address, dataType, access);
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  auto prop = std::make_unique<nx::memtags::CMemBasedChannelProp>(channel, DefaultDataFile());
  if (source != nullptr) prop->Copy(*source);
  return prop.release();
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj*, CCustomProp*) { return nullptr; }
void drv_AssignChannelPropSheet(CDriverPageEntry* entry) {
  nx::dbsim::AssignItemPersistencePage(entry, nx::memtags::kMemPersistencePage);
}
int drv_AssignDevicePropSheet(CDriverPageEntry*) { return 0; }
void drv_GetRuntimeFileDependencies(CStringArray*) {}

void drv_Start() {
  g_channels.Clear();
  nx::dbsim::LoadInitStringsSetting();
}

void drv_Stop() {
  g_channels.Clear();
  nx::dbsim::SaveInitStringsSetting();
}

int drv_ParseTagAddress(CScanTag* record) {
  CString address = record->tag->GetAddress();
  int type = record->dataType;
  int access = record->access;
  nx::memtags::MemAddress parsed;
  if (nx::memtags::CheckMemAddress(record->device->GetModel(), address, type, access, parsed) != kAddressValid) {
    nx::dbsim::LogAddressNotValid(*record);
    return 0;
  }
  nx::dbsim::AttachRegister(*record, parsed.kind, parsed.where, parsed.mask, type);
  return 1;
}

NX_FORWARD_SLOT_HOOKS(g_channels)
