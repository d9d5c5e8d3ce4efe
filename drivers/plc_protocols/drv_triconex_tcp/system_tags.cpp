#include "drivers/plc_protocols/drv_triconex_tcp/system_tags.h"

#include <array>

#include "common/contract/tag_database_container.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/plc_protocols/drv_triconex_tcp/bins.h"

namespace nx::triconex {
namespace {

constexpr DWORD kScanRateMs = 100;
constexpr int kCalendarBin = 9;
constexpr int kStatusBin = 8;
constexpr int kSlots = 16;

struct SystemTag {
  const WCHAR* name;
  int offset;
  const WCHAR* description;
};

constexpr std::array<SystemTag, 10> kCalendar{{
    {u"Day", 3, u"Calendar Day"},
    {u"Hour", 4, u"Calendar Hour"},
    {u"Milli", 7, u"Calendar Milliseconds"},
    {u"Minute", 5, u"Calendar Minute"},
    {u"Month", 2, u"Calendar Month"},
    {u"RelSec", 0, u"Relative Seconds"},
    {u"Second", 6, u"Calendar Second"},
    {u"WeekDay", 8, u"Calendar Day of Week"},
    {u"Year", 1, u"Calendar Year"},
    {u"ZoneBias", 30, u"Time Zone Bias"},
}};

constexpr std::array<SystemTag, 4> kChassis{{
    {u"PSLower", 177, u"Rack 1 Lower Power Supply Fault"},
    {u"PSUpper", 161, u"Rack 1 Upper Power Supply Fault"},
    {u"RKBAD", 209, u"Rack 1 Bad"},
    {u"RKMNT", 193, u"Rack 1 Maint"},
}};

// A slot's tags: their offsets are these plus the slot's number.
constexpr std::array<SystemTag, 5> kSlot{{
    {u"Active", 447, u"Board Active"},
    {u"Bad", 463, u"Board Bad"},
    {u"Fail", 431, u"Board Failed"},
    {u"Installed", 479, u"Board Installed"},
    {u"Pass", 415, u"Board Pass"},
}};

struct NetworkTag {
  StatusSelector selector;
  const WCHAR* description;
};

constexpr std::array<NetworkTag, kStatusCount> kNetwork{{
    {StatusSelector::PrimaryNetworkError, u"TRUE if primary network appears to be in error"},
    {StatusSelector::SecondaryNetworkError, u"TRUE if secondary network appears to be in error"},
    {StatusSelector::UpdatesFromPrimary, u"TRUE if driver is processing data updates from primary network"},
    {StatusSelector::UpdatesFromSecondary, u"TRUE if driver is processing data updates from secondary network"},
}};

void AddTag(kit::TagBuilder& builder, const CString& group, const CString& name, const CString& address,
            const CString& description, DATATYPE type, bool writable) {
  GeneratedTagEntry entry =
      kit::TagBuilder::Entry(group, name, address, description, type, kScanRateMs, writable ? 1 : 0);
  entry.scaledDataType = DATATYPE_DOUBLE;
  builder.Add(std::move(entry));
}

void AddSystemTag(kit::TagBuilder& builder, const CString& group, const SystemTag& tag, int bin, int offset) {
  AddBinTag(builder, group, tag.name, bin, offset, tag.description);
}

}  // namespace

void AddBinTag(kit::TagBuilder& builder, const CString& group, const CString& name, int bin, int offset,
               const CString& description) {
  const BinInfo& info = BinOf(bin);
  CString address;
  address.Format(u"%02d:%04d", bin, offset);
  AddTag(builder, group, name, address, description, info.defaultType, info.writable);
}

void AddDeviceSystemTags(kit::TagBuilder& builder) {
  const CString calendar(u"TriconSystem\\Calendar");
  for (const SystemTag& tag : kCalendar) AddSystemTag(builder, calendar, tag, kCalendarBin, tag.offset);
  const CString chassis(u"TriconSystem\\Chassis01");
  for (const SystemTag& tag : kChassis) AddSystemTag(builder, chassis, tag, kStatusBin, tag.offset);
  for (int slot = 1; slot <= kSlots; ++slot) {
    CString group;
    group.Format(u"TriconSystem\\Chassis01\\Slot%02d", slot);
    for (const SystemTag& tag : kSlot) AddSystemTag(builder, group, tag, kStatusBin, tag.offset + slot);
  }
}

void AddDriverSystemTags(kit::TagBuilder& builder) {
  const CString group(u"DriverSystem");
  for (const NetworkTag& tag : kNetwork) {
    const CString name(std::u16string(StatusName(tag.selector)).c_str());
    AddTag(builder, group, name, name, tag.description, DATATYPE_BOOLEAN, false);
  }
}

}  // namespace nx::triconex
