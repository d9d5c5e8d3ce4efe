// The DDE client driver: its hooks, information block and slot table. Wiring only: the
// addresses, settings, engine and request service live in the files beside it.
#include <memory>

#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "drivers/clients/ddelink/addresses.h"
#include "drivers/clients/ddelink/channel.h"
#include "drivers/clients/ddelink/engine.h"
#include "drivers/clients/ddelink/pages/device_page.h"
#include "drivers/clients/ddelink/settings.h"
#include "drivers/clients/ddelink/strings.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/resources/string_table.h"
#include "platform/sync/ordered_mutex.h"

namespace {

using namespace nx::ddelink;

constexpr int kMaxChannels = 1;
constexpr WCHAR kModelName[] = u"Default";

CDriverChannelTable<DdeChannel, kMaxChannels> g_channels;

// The driver's engine, from its start to its stop; tags attached before the first tick get
// their links at once, the DDEML thread starts with the channel's first tick.
nx::sync::OrderedMutex g_engineLock{nx::sync::LockLevel::kDriverTagRegistry};
std::shared_ptr<DdeEngine> g_engine;

// Hands out a counted copy, so a caller can go on using the engine without the lock even if
// drv_Stop takes it away meanwhile.
std::shared_ptr<DdeEngine> Engine() {
  std::lock_guard lock(g_engineLock);
  return g_engine;
}

std::u16string OwnString(UINT id) { return nx::resources::LoadStringOfModuleAt(&g_channels, id).value_or(u""); }

bool FillModel(int, CModelInfo& info) {
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  // The range holds the single ID 0, in step with IsValidDeviceId; a wider range needs a change in
  // both places.
  info.SetMinID(0);
  info.SetMaxID(0);
  info.SetDefID(0);
  info.SetMaxDevices(1);
  info.AddHint(OwnString(strings::kAddressHint).c_str(), DATATYPE_DWORD, true);
  info.AddTag(OwnString(strings::kReinitializeTag).c_str(), DATATYPE_BOOLEAN, true);
  return true;
}

}  // namespace

// Device pages of the driver's own; none of the framework's other flags. One device page, as
// wizard and as property page.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"DDE Client", u"DDE Client Driver", u"ddelink"),
    .identity = {.name = strings::kDriverName, .driverId = 3259},
    .port = {.interfaceType = kInterfaceClient, .maxChannels = kMaxChannels},
    .pages = {.deviceWizardPages = 1,
              .device = {pages::kWizardPage, pages::kWizardPage, pages::kSheetPage, pages::kSheetPage}},
    .flags = kDriverFlagDeviceProperties,
    .models = {.count = 1, .index = SingleModelIndex<kModelName>, .fill = FillModel},
    .channels = &g_channels};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return IsValidDeviceId(std::u16string_view(static_cast<const WCHAR*>(deviceId), deviceId.GetLength())) ? 1 : 0;
}

int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int&) {
  const ParsedAddress parsed =
      ParseDdeAddress(std::u16string_view(static_cast<const WCHAR*>(address), address.GetLength()), dataType);
  // Rebuilding the address from its parts drops a leading "=", so "=srv|top!itm" is kept as
  // "srv|top!itm". The special tag has no parts and would turn into "|!".
  if (parsed.code == kAddressValid && !parsed.special) address = parsed.Normal().c_str();
  return parsed.code;
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<CDdeChannelProp>(channel, source);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CDdeDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::ddelink::pages::AssignDevicePage(entry) ? 1 : 0; }

void drv_Start() {
  std::lock_guard lock(g_engineLock);
  g_engine = std::make_shared<DdeEngine>();
}

// The engine is taken out under the lock but stopped outside it: Stop joins the DDEML thread, and
// callers of Engine() would otherwise wait for that. From the swap on, new channels are refused
// and new tags get no link, while a channel that still holds the engine keeps the object alive.
void drv_Stop() {
  std::shared_ptr<DdeEngine> engine;
  {
    std::lock_guard lock(g_engineLock);
    engine.swap(g_engine);
  }
  if (engine != nullptr) engine->Stop();
}

// No channel without the driver's engine (before the start or after the stop).
int drv_CreateChannel(CChannelContext* context, CChannel* channel) {
  std::shared_ptr<DdeEngine> engine = Engine();
  // The channel becomes a co-owner of the engine; -1 reports that there is none to give.
  return engine != nullptr ? nx::kit::CreateChannel(g_channels, context, channel, std::move(engine)) : -1;
}
NX_FORWARD_SLOT_OPERATIONS(g_channels)

int drv_ParseTagAddress(CScanTag* record) {
  if (record == nullptr || record->device == nullptr || record->tag == nullptr) return 0;
  // The check works on a copy of the type, so a default type resolved by the parser is not written
  // back to the record.
  int dataType = ScalarType(record->dataType);
  const WCHAR* address = record->tag->GetAddress();
  // A null address is parsed as empty text, which has no bar and so ends as a syntax error.
  const ParsedAddress parsed = ParseDdeAddress(address != nullptr ? address : u"", dataType);
  if (parsed.code != kAddressValid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  nx::kit::SetOwnRead(*record, 0);
  TagLink tag;
  tag.special = parsed.special;
  if (!parsed.special) {
    const std::shared_ptr<DdeEngine> engine = Engine();
    tag.link = engine != nullptr ? engine->FindOrCreateLink(parsed.parts.service, parsed.parts.topic, parsed.parts.item)
                                 : LinkHandle{};
    // A failed creation gives an empty handle, for which Find returns null, so it ends in the same
    // branch as a missing engine.
    std::shared_ptr<DdeLink> link = engine != nullptr ? engine->Find(tag.link) : nullptr;
    if (link == nullptr) {
      FwLogMessage(strings::kLinkNotCreated, address);
      // The record is stored with an empty link, which drv_ReleaseTag passes over since no tag was
      // counted for it. Unlike a bad address, this case returns 1, with the tag deactivated.
      SetTagFields(*record, tag);
      FwDeactivateTag(record);
      return 1;
    }
    // Counts this tag on the link, to be given back by drv_ReleaseTag. The service thread works
    // for a link only while its count is above zero.
    link->AddTag();
  }
  SetTagFields(*record, tag);
  return 1;
}

void drv_ReleaseTag(CScanTag* record) {
  if (record == nullptr) return;
  const TagLink tag = TagFields<TagLink>(*record);
  const std::shared_ptr<DdeEngine> engine = Engine();
  // Special tags and tags whose link could not be made have an empty link and were not counted.
  if (!tag.link || engine == nullptr) return;
  if (auto link = engine->Find(tag.link)) link->ReleaseTag();
  // Emptying the fields makes a second release of the same record do nothing, so the count is not
  // lowered twice for one tag.
  SetTagFields(*record, TagLink{});
}
