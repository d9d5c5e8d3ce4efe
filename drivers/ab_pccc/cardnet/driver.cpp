// The card driver: its hooks, information block and slot table. Wiring only: the address
// checks and settings live in the files beside it.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/ab_pccc/cardnet/addresses.h"
#include "drivers/ab_pccc/cardnet/board_registration.h"
#include "drivers/ab_pccc/cardnet/card_images.h"
#include "drivers/ab_pccc/cardnet/card_messages.h"
#include "drivers/ab_pccc/cardnet/card_registry.h"
#include "drivers/ab_pccc/cardnet/channel_engine.h"
#include "drivers/ab_pccc/cardnet/channel_prop.h"
#include "drivers/ab_pccc/cardnet/device_id.h"
#include "drivers/ab_pccc/cardnet/device_prop.h"
#include "drivers/ab_pccc/cardnet/model_hints.h"
#include "drivers/ab_pccc/cardnet/models.h"
#include "drivers/ab_pccc/cardnet/pages/device_pages.h"
#include "drivers/ab_pccc/cardnet/strings.h"
#include "drivers/ab_pccc/cardnet/tag_fields.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/resources/string_table.h"

namespace {

using namespace nx::cardnet;

// Besides holding the channels, this object's address tells OwnString which module's resources to
// search.
CDriverChannelTable<CDhpChannel> g_channels;

constexpr DWORD kChannelWizardFirst = 20346;
constexpr DWORD kChannelWizardLast = 20355;
// Modem lines, device and channel pages, timing, device settings in XML and the framework's
// automatic demotion; no connect time-out.
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagDeviceProperties | kDriverFlagChannelProperties |
                               kDriverFlagTiming | kDriverFlagAutoDemotion | kDriverFlagDevicePropertiesXml;
// Pins the combined flags to 0xC0119, so adding or dropping a flag stops the build until this
// number is changed too.
static_assert(kDriverFlags == (0x1 | 0xC0118));

// Looks the string up in the module that contains g_channels, which is this driver and not the
// host process. A missing string yields an empty text.
std::u16string OwnString(UINT id) { return nx::resources::LoadStringOfModuleAt(&g_channels, id).value_or(u""); }

// A null argument selects the call without arguments, for messages whose text has no placeholder.
void LogBoardMessage(UINT id, const WCHAR* argument) {
  if (argument != nullptr) {
    FwLogMessage(id, argument);
  } else {
    FwLogMessage(id);
  }
}

// The card messages as the log takes them: a resource ID or PKTX channel in front of the name
// where the text has one; the file text of 1515 is the resource ID.
class DriverCardLog final : public CardLog {
 public:
  // The number goes in front of the name in two forms. For kFileTooBig it is turned into text, so
  // 12 is passed as the string "12"; for other messages it stays an integer. Widening the digits
  // one by one works because they are plain ASCII. Without a number, only the name is passed.
  void Log(UINT id, std::u16string_view name, std::optional<int> number) override {
    const std::u16string text(name);
    if (id == card_messages::kFileTooBig && number) {
      const std::string digits = std::to_string(*number);
      const std::u16string file(digits.begin(), digits.end());
      FwLogMessage(id, file.c_str(), text.c_str());
    } else if (number) {
      FwLogMessage(id, *number, text.c_str());
    } else {
      FwLogMessage(id, text.c_str());
    }
  }
};

// The driver's card sockets and cards, from load to unload.
CDhpCardRegistry& Registry() {
  // The log is declared first because the registry is built on it; statics are destroyed in
  // reverse order, so the log also outlives the registry.
  static DriverCardLog log;
  static CDhpCardRegistry registry(log, CardImage);
  return registry;
}

// The argument order is bound to the placeholders of the message text: file letters, file number,
// element, device, then the two status values.
void LogEngineMessage(UINT id, const CardAddressParts& address, const std::u16string& device, int sts, int extSts) {
  FwLogMessage(id, address.letters.c_str(), address.fileNumber, address.element.c_str(), device.c_str(), sts, extSts);
}

// Built on first use and shared as the card host of every channel settings object that
// drv_CreateChannelCustomProp makes.
DriverXBoards& Boards() {
  static DriverXBoards boards(LogBoardMessage);
  return boards;
}

// The downcast relies on drv_CreateChannelCustomProp having made the channel's settings object.
// Callers must expect null, for a null channel as well as for one without settings.
CCardChannelProp* ChannelPropOf(CChannel* channel) {
  return channel != nullptr ? static_cast<CCardChannelProp*>(channel->GetCustomProp()) : nullptr;
}

// The caller provides the slot table and keeps it in scope for the whole address check. With no
// device or no model name the model index is 0; with no settings object the request size stays at
// its default and the slots stay as the caller set them up.
CardAddressDevice AddressDeviceOf(CDevice* device, nx::pccc::SlcSlotTable& slots) {
  CardAddressDevice d;
  d.model = device != nullptr && device->GetModel() != nullptr ? ModelIndex(device->GetModel()) : 0;
  if (auto* prop = device != nullptr ? static_cast<CCardDeviceProp*>(device->GetCustomProp()) : nullptr) {
    d.requestSize = prop->GetRequestSize();
    slots = prop->Slots();
  }
  d.slots = slots;
  return d;
}

// The index must be below kModelCount, since it selects the name directly. The highest ID is the
// DH+ one for every model because no channel is known here; the lower DH-485 limit is applied
// later, in drv_IsDeviceIDValid.
bool FillModel(int index, CModelInfo& info) {
  const std::u16string name(kModelNames[static_cast<std::size_t>(index)]);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetNumIDFormat(static_cast<CModelInfo::E_IDFORMAT>(0));
  info.SetMinID(0);
  info.SetMaxID(kMaxDeviceIdDhPlus);
  info.SetMaxDevices(kMaxDevicesPerModel);
  for (const AddressHint& hint : ModelHints(index)) info.AddHint(hint.text.c_str(), hint.type, hint.readWrite);
  return true;
}

}  // namespace

// Ten channel wizard pages from the first to the last; three device pages, each as wizard and
// property page. The block buffer holds the longest read a tag or block makes.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"cardnet", u"DH+ and DH-485 Interface Card Driver", u"cardnet"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3254, .familyId = 1},
    .port = {.interfaceType = kInterfaceCard, .maxChannels = 100, .blockBufferSize = 230},
    .pages = {.channel = {kChannelWizardFirst, 0, 5105, 5205},
              .deviceWizardPages = 3,
              .channelWizardPages = 10,
              .device = {kChannelWizardLast, 0, 5107, 5207}},
    .flags = kDriverFlags,
    .models = {.count = kModelCount, .index = [](const WCHAR* name) { return ModelIndex(name); }, .fill = FillModel},
    .channels = &g_channels};

// A channel without settings is checked as DH+ with card station -1, which no accepted ID can
// equal because negative IDs are rejected first. A conflict therefore implies that the channel
// exists, and its name can be read for the message. With the card at station 5, the ID "5" returns
// 0 and fills the error text; "40" on DH-485 also returns 0 but leaves the text alone.
int drv_IsDeviceIDValid(CChannel* channel, const WCHAR*, CString& deviceId, CString* errorText) {
  CCardChannelProp* prop = ChannelPropOf(channel);
  const CardNetworkOfChannel network{prop != nullptr ? prop->GetNetwork() : kNetworkDhPlus,
                                     prop != nullptr ? prop->GetStationAddress() : -1};
  const DeviceIdCheck check = CheckDeviceId(static_cast<const WCHAR*>(deviceId), network);
  if (check.conflictsWithCard && errorText != nullptr) {
    CString format(OwnString(strings::kDeviceIdConflict).c_str());
    errorText->Format(static_cast<const WCHAR*>(format), check.id, channel->GetName());
  }
  return check.valid ? 1 : 0;
}

// Upper-cases the caller's own string, so the address comes back in capitals. The data type and
// access are passed by reference into the check, while the parsed address is dropped: only the
// result code matters here.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  address.MakeUpper();
  nx::pccc::SlcSlotTable slots{};
  nx::pccc::PcccTableAddress out;
  const std::u16string_view text(static_cast<const WCHAR*>(address), static_cast<std::size_t>(address.GetLength()));
  return static_cast<int>(CheckCardAddress(text, AddressDeviceOf(device, slots), dataType, access, out));
}

// Runs the same check as drv_IsAddressValid, but on local copies of the data type and access, so a
// rejected address is logged and leaves those fields of the record as they were. On success the
// parsed address and the checked data type go to PlaceTag.
int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  nx::pccc::SlcSlotTable slots{};
  int dataType = record->dataType;
  int access = record->access;
  nx::pccc::PcccTableAddress out;
  const CString address(record->tag->GetAddress());
  const std::u16string_view text(static_cast<const WCHAR*>(address), static_cast<std::size_t>(address.GetLength()));
  if (CheckCardAddress(text, AddressDeviceOf(device, slots), dataType, access, out) != nx::pccc::AddressCode::Valid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  PlaceTag(*record, out, dataType, device->GetDriverNum());
  return 1;
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<CCardChannelProp>(channel, source, Boards());
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CCardDeviceProp>(device, source);
}

void drv_AssignChannelPropSheet(CDriverPageEntry* pageEntry) { pages::AssignChannelPage(pageEntry); }
int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry); }

// The hooks get the same channel table that kDriverDescription points to and the single registry,
// so both work on one set of channels and cards.
NX_KIT_SLOT_HOOKS(g_channels, Registry(), LogEngineMessage)
