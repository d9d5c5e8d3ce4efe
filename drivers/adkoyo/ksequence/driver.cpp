// The K-Sequence driver: its hooks, information block and slot table. Wiring only: the address
// check, models and the channel engine live beside it.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/adkoyo/common/serial_driver_block.h"
#include "drivers/adkoyo/common/tag_address_hook.h"
#include "drivers/adkoyo/ksequence/addresses.h"
#include "drivers/adkoyo/ksequence/device_prop.h"
#include "drivers/adkoyo/ksequence/engine.h"
#include "drivers/adkoyo/ksequence/models.h"
#include "drivers/adkoyo/ksequence/strings.h"
#include "drivers/adkoyo/ksequence/tag_fields.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::ksequence;

// One table serves both the driver description and the slot hooks at the end, so the channels are
// the same whichever way the server comes in.
CDriverChannelTable<CKoyoSeqChannel> g_channels;

constexpr int kReadWrite = 1;
// Stands for an access the caller left open; drv_IsAddressValid replaces it with read/write.
constexpr int kDefaultAccess = -1;

// Both address hooks take the model from here, so an address is validated and parsed against the
// same ranges.
int ModelOfDevice(CDevice* device) { return nx::adkoyo::ModelOfDevice(device, ModelIndex); }

}  // namespace

// The block buffer size is the constant the channel's constructor also uses, which keeps the two
// in step.
constexpr DriverDescription kDriverDescription = nx::adkoyo::SerialDriverDescription<ModelIndex, FillModelInfo>(
    DriverVersion(u"K Sequence", u"K-Sequence Serial Driver", u"drv_k_seq_serial"),
    {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3216, .familyId = 15}, 'O',
    kBlockBufferBytes, kModelCount, &g_channels);

// Older projects name the models in their old forms.
NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* model) {
  return nx::adkoyo::RenamedModel(model, NewModelName);
}

// On success V2000 with the default type and access comes back as V02000, Word and read/write. On
// failure the address and access stay as given, though the data type may have been changed by the
// check.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  KSequenceAddress parsed;
  const int code = CheckAddress(ModelOfDevice(device), ViewOf(address), dataType, parsed);
  if (code != kAddressValid) return code;
  address = CString(parsed.canonical.c_str());
  if (access == kDefaultAccess) access = kReadWrite;
  return code;
}

// Runs the same CheckAddress on a scan tag's address, with PlaceTag as the step that takes the
// parsed result to the tag.
int drv_ParseTagAddress(CScanTag* record) {
  return nx::adkoyo::ParseTagAddressOnModel<KSequenceAddress, CheckAddress, PlaceTag>(record,
                                                                                      ModelOfDevice(record->device));
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CKoyoSeqDeviceProp>(device, source);
}

// Expands to the channel slot hooks over the table above, so it has to follow its definition.
NX_KIT_SLOT_HOOKS(g_channels)
