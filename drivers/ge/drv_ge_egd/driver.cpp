// The GE Ethernet Global Data driver: its hooks, information block, model and slot table.
// Wiring only: the configuration, the address check, the tag values and the channel runtime
// live beside it.
#include <memory>
#include <string>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "drivers/ge/drv_ge_egd/channel.h"
#include "drivers/ge/drv_ge_egd/device_prop.h"
#include "drivers/ge/drv_ge_egd/egd_address.h"
#include "drivers/ge/drv_ge_egd/pages/device_page.h"
#include "drivers/ge/drv_ge_egd/strings.h"
#include "drivers/ge/drv_ge_egd/tag_fields.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::ge::egd;

CDriverChannelTable<CEgdChannel> g_channels;

// Device settings (in XML too), the connect time-out, timing and tag generation; no
// automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagConnectTimeout | kDriverFlagTiming |
                               kDriverFlagReserved9 | kDriverFlagAutoTagGeneration | kDriverFlagDevicePropertiesXml;
// Pins the combined value, so a changed flag constant or an edited list above stops the build
// until this number is changed with it.
static_assert(kDriverFlags == 0x80788);

constexpr WCHAR kModelName[] = u"EGD";
// Inclusive upper end of the loop in FillModel, which casts each integer from the String code up
// to this one to DATATYPE; moving it changes which types get hints.
constexpr int kLastHintType = DATATYPE_DATE;

// The index is ignored because kDriverDescription declares a single model. Each data type adds two
// hints, the producer form before the consumer form, with the type's name filled in for %s.
bool FillModel(int, CModelInfo& info) {
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetDefStringID(u"255.255.255.255");
  info.SetMaxDevices(1);
  for (int type = DATATYPE_STRING; type <= kLastHintType; ++type) {
    const auto code = static_cast<DATATYPE>(type);
    for (const WCHAR* form : {u"Px:r:MMyyyyy %s", u"Cx:r:MMyyyyy %s"}) {
      CString hint;
      hint.Format(form, GetDataTypeName(code));
      info.AddHint(hint, code, true);
    }
  }
  return true;
}

// The XML load's refusals are errors in the event log.
void LogLoadError(const std::u16string& text) { FwLogText(text.c_str(), 2); }

// Null for a missing device, for a device without custom properties and for properties of another
// class, since dynamic_cast gives null in the last two cases. Callers have to test the result
// before using it.
CEgdDeviceProp* PropOf(CDevice* device) {
  return device != nullptr ? dynamic_cast<CEgdDeviceProp*>(device->GetCustomProp()) : nullptr;
}

}  // namespace

// Two device pages, the wizard's and the properties'.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"GE EGD", u"GE Ethernet Global Data Driver", u"drv_ge_egd"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3253, .familyId = 10},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = CDriverChannelTable<CEgdChannel>::kSlots},
    .pages = {.deviceWizardPages = 2, .device = {20532, 20534, 20533, 20535}},
    .flags = kDriverFlags,
    .models = {.count = 1, .index = SingleModelIndex<kModelName>, .fill = FillModel},
    .channels = &g_channels};

NX_FORWARD_SLOT_HOOKS(g_channels)

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  CEgdDeviceProp* prop = PropOf(device);
  if (prop == nullptr) return static_cast<int>(EgdAddressCode::OutOfRange);
  EgdAddress parsed;
  const EgdAddressCode code = CheckEgdAddress(*prop, ViewOf(address), dataType, access, parsed);
  // Only an accepted address is rewritten: "c1:2:r5[4]" comes back as "C1:2:R5 [4]", while a
  // refused text stays as it was typed.
  if (code == EgdAddressCode::Valid) address = CString(EgdNormalForm(parsed).c_str());
  return static_cast<int>(code);
}

// Returns 1 with the record filled in, or 0 after logging the address, before any of the
// assignments below. The record itself is dereferenced without a test, so it must not be null.
int drv_ParseTagAddress(CScanTag* record) {
  CEgdDeviceProp* prop = PropOf(record->device);
  const WCHAR* text = record->tag != nullptr ? record->tag->GetAddress() : nullptr;
  // Working copies: the check settles a default type or access by writing to its arguments, and
  // those results stay in these locals.
  int dataType = record->dataType;
  int access = record->access;
  EgdAddress parsed;
  // The null tests have to come first, because the check needs a real property object and a string
  // view cannot be built from a null pointer.
  if (prop == nullptr || text == nullptr ||
      CheckEgdAddress(*prop, std::u16string_view(text), dataType, access, parsed) != EgdAddressCode::Valid) {
    LogTagAddressNotValid(*record, text != nullptr ? text : u"");
    return 0;
  }
  SetTagFields(*record, TagFieldsOf(parsed));
  record->flags.blockable = false;
  record->flags.isArray = parsed.IsArray();
  if (parsed.IsArray()) {
    // The casts to WORD lose nothing: the check has refused counts above kMaxImageBytes * 8, which
    // is 11200 for 1400 bytes.
    record->arrayRows = static_cast<WORD>(parsed.rows);
    record->arrayColumns = static_cast<WORD>(parsed.columns);
    record->dataSize = static_cast<int>(parsed.arrayBytes);
  } else {
    // A Boolean gets 0 here, as its byteSize marks a single bit; a DWord gets 4.
    record->dataSize = static_cast<int>(parsed.byteSize);
  }
  return 1;
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CEgdDeviceProp>(device, source, CEgdDeviceProp::MessageLog(LogLoadError));
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::ge::egd::pages::AssignDevicePage(entry); }
