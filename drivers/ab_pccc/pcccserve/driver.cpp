// The unsolicited PCCC server: its hooks, information block and slot table. Wiring only: the
// listener, the table, the addresses and the tags live in the files beside it.
#include <algorithm>
#include <chrono>
#include <memory>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "drivers/ab_pccc/pcccserve/channel.h"
#include "drivers/ab_pccc/pcccserve/device_prop.h"
#include "drivers/ab_pccc/pcccserve/pages/tcp_ip_page.h"
#include "drivers/ab_pccc/pcccserve/plc2_address.h"
#include "drivers/ab_pccc/pcccserve/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_hooks.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::pcccserve;

// One slot, in step with maxChannels in the description below.
CDriverChannelTable<CUnsolChannel, 1> g_channels;
// From drv_Start to drv_Stop.
std::unique_ptr<ServerState> g_state;

constexpr WCHAR kModelName[] = u"PLC-2";
constexpr DWORD kDefaultIdleMinutes = 20;
constexpr DWORD kMaxIdleMinutes = 60;

// Device pages and device settings in XML; no automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagReserved9 | kDriverFlagDevicePropertiesXml;
// Pins the combined value, so that a changed flag constant stops the build instead of quietly
// changing what the driver reports.
static_assert(kDriverFlags == 0x80208);

// The range of every word of the table by data type, and the arrays of the word types.
void AddHints(CModelInfo& info) {
  // The limits are octal: word 1747 is 999, the last of the table, and bit 17 is 15, the top bit
  // of a word.
  const std::u16string boolean = u"0000/0 - 1747/17 " + std::u16string(DataTypeName(DATATYPE_BOOLEAN));
  info.AddHint(boolean.c_str(), DATATYPE_BOOLEAN, 0);
  for (DATATYPE type :
       {DATATYPE_WORD, DATATYPE_SHORT, DATATYPE_BCD, DATATYPE_DWORD, DATATYPE_LONG, DATATYPE_LBCD, DATATYPE_FLOAT}) {
    // A 4-byte value takes two words, so its last possible start is word 998, octal 1746; a 2-byte
    // value may start at 999, octal 1747.
    const char16_t* last = GetDataTypeSize(type) == 4 ? u"1746" : u"1747";
    const std::u16string name(DataTypeName(type));
    const std::u16string single = u"0000 - " + std::u16string(last) + u" " + name;
    const std::u16string array = u"0000 - " + std::u16string(last) + u" [r][c] " + name;
    info.AddHint(single.c_str(), type, 0);
    info.AddHint(array.c_str(), type, 0);
  }
}

// The ID range 1 to 1 leaves a single possible device ID, which fits the limit of one device and
// the channel's use of device 0 alone.
bool FillModel(int, CModelInfo& info) {
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(1);
  info.SetMaxID(1);
  info.SetDefID(1);
  info.SetMaxDevices(1);
  AddHints(info);
  return true;
}

// MaxConnectionIdleTime, in minutes (0: never closed for silence).
nx::net::Timeout IdleClose() {
  // The cap works on large values only: 90 becomes 60, while 0 passes through and is turned into
  // "no limit" on the next line.
  const DWORD minutes = std::min(FwReadRegistryDword(u"MaxConnectionIdleTime", kDefaultIdleMinutes), kMaxIdleMinutes);
  if (minutes == 0) return nx::net::kNoTimeLimit;
  return std::chrono::duration_cast<nx::net::Timeout>(std::chrono::minutes(minutes));
}

}  // namespace

// One device page, as wizard and property page.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"pcccserve", u"Allen-Bradley Unsolicited PCCC Server", u"pcccserve"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3254, .familyId = 1},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = 1},
    .pages = {.deviceWizardPages = 1, .device = {5201, 5101, 5201, 5101}},
    .flags = kDriverFlags,
    .models = {.count = 1, .index = SingleModelIndex<kModelName>, .fill = FillModel},
    .channels = &g_channels};

void drv_Start() {
  // The idle time is read once here and is const in the state, so a changed registry value counts
  // from the next start.
  g_state = std::make_unique<ServerState>(IdleClose());
  FwLogMessage(strings::kStarted);
}

void drv_Stop() {
  // The listener is stopped while the state still exists, because it serves its connections from
  // the table inside that state. The null test lets a stop without a start pass.
  if (g_state != nullptr) g_state->server.Stop();
  g_state.reset();
  FwLogMessage(strings::kStopped);
}

int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int& access) {
  // Adapts the check to the shared helper: the enum code becomes an int, and the access parameter
  // is passed on as it is.
  const auto check = [](std::u16string_view text, int& type, int& writable, Plc2Address& parsed) {
    return static_cast<int>(CheckPlc2Address(text, type, writable, parsed));
  };
  return CheckTypedAddress<Plc2Address>(address, dataType, access, check, FormatPlc2Address);
}

// Parses the address text once and keeps the result in the tag's own fields, where the channel's
// ServeRequest finds it again through TagFields. Returns 0, after logging, for an address that
// does not pass.
int drv_ParseTagAddress(CScanTag* record) {
  // Local copies, because the check writes to both parameters.
  int dataType = record->dataType;
  int access = record->access;
  Plc2Address parsed;
  const CString address(record->tag->GetAddress());
  if (CheckPlc2Address(ViewOf(address), dataType, access, parsed) != nx::pccc::AddressCode::Valid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  SetTagFields(*record, parsed);
  record->bitMask = parsed.bitMask;
  // One bracket also gives a row, so "0100 [10]" passes this test with 1 row and 10 columns; rows
  // is 0 only without brackets.
  if (parsed.rows > 0) {
    record->flags.isArray = true;
    record->arrayRows = static_cast<WORD>(parsed.rows);
    record->arrayColumns = static_cast<WORD>(parsed.columns);
    // Bytes, at two per table word: a DWORD array [2][5] takes 20 words and so 40 bytes.
    record->dataSize = 2 * parsed.words;
  }
  return 1;
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CUnsolDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return pages::AssignDevicePage(entry) ? 1 : 0; }

// No channel before the start or after the stop.
int drv_CreateChannel(CChannelContext* context, CChannel* channel) {
  return g_state != nullptr ? nx::kit::CreateChannel(g_channels, context, channel, *g_state) : -1;
}
NX_FORWARD_SLOT_OPERATIONS(g_channels)
