#include "drivers/weather_host_tools/drv_weather_feed/device_settings.h"

#include "common/contract/device.h"
#include "drivers/kit/settings/xml_elements.h"
#include "drivers/weather_host_tools/drv_weather_feed/device_poller.h"
#include "drivers/weather_host_tools/drv_weather_feed/strings.h"

namespace nx::weather {
namespace {

using F = WeatherDeviceFields;
using nx::kit::Absent;
using nx::kit::Member;
using nx::kit::RecordKind;
using nx::kit::Spelling;
using nx::kit::XmlKind;

struct SubscriptionMembers {
  std::int32_t F::*enabled;
  std::int32_t F::*hours;
  std::int32_t F::*minutes;
  std::int32_t F::*seconds;
};

// By Feed.
constexpr std::array<SubscriptionMembers, kFeedCount> kSubscriptions{{
    {&F::stationListEnabled, &F::stationListHours, &F::stationListMinutes, &F::stationListSeconds},
    {&F::stationInfoEnabled, &F::stationInfoHours, &F::stationInfoMinutes, &F::stationInfoSeconds},
    {&F::liveObEnabled, &F::liveObHours, &F::liveObMinutes, &F::liveObSeconds},
    {&F::forecastEnabled, &F::forecastHours, &F::forecastMinutes, &F::forecastSeconds},
    {&F::alertsEnabled, &F::alertsHours, &F::alertsMinutes, &F::alertsSeconds},
    {&F::airQualityEnabled, &F::airQualityHours, &F::airQualityMinutes, &F::airQualitySeconds},
    {&F::ultravioletEnabled, &F::ultravioletHours, &F::ultravioletMinutes, &F::ultravioletSeconds},
}};

const SubscriptionMembers& Of(Feed feed) { return kSubscriptions[static_cast<std::size_t>(feed)]; }

constexpr std::array<Spelling, 7> kServices{{{0, {u"Station List"}},
                                             {1, {u"Station Information"}},
                                             {2, {u"Live Observations"}},
                                             {3, {u"Forecast"}},
                                             {4, {u"Alerts"}},
                                             {5, {u"Air Quality"}},
                                             {6, {u"Ultraviolet"}}}};
constexpr std::array<Spelling, 3> kStationChoices{
    {{0, {u"Closest 25"}}, {1, {u"Closest Station"}}, {2, {u"All Stations"}}}};
constexpr std::array<Spelling, 2> kUnits{{{0, {u"English"}}, {1, {u"Metric"}}}};
constexpr std::array<Spelling, 6> kForecastTypes{{{1, {u"Detailed"}},
                                                  {2, {u"3 Day"}},
                                                  {3, {u"2 Day"}},
                                                  {4, {u"Weekend"}},
                                                  {5, {u"3 Day High/Low"}},
                                                  {6, {u"2 Day High/Low"}}}};

constexpr const WCHAR* kCommunication = u"CommunicationSettings";
constexpr const WCHAR* kLocation = u"Location";
constexpr const WCHAR* kSubscriptionSettings = u"SubscriptionSettings";

// A text of the Location group: empty when the group or the element is missing.
constexpr nx::kit::Field<F> Text(CString F::*member, int slot, const WCHAR* element) {
  return Member(member)
      .InRecord(RecordKind::Text, slot)
      .InXml(XmlKind::Text, kLocation, element)
      .WhenAbsent(Absent::Default, Absent::Default);
}

// A number of the SubscriptionSettings group: the default of a new record when missing.
constexpr nx::kit::Field<F> Number(std::int32_t F::*member, int slot, const WCHAR* element,
                                   XmlKind kind = XmlKind::Number) {
  return Member(member)
      .InRecord(RecordKind::Dword, slot)
      .InXml(kind, kSubscriptionSettings, element)
      .WhenAbsent(Absent::Default, Absent::Default);
}

constexpr nx::kit::Field<F> Word(std::int32_t F::*member, int slot, const WCHAR* element,
                                 std::span<const Spelling> words, std::int64_t unknown) {
  return Number(member, slot, element, XmlKind::Choice).OneOf({words, unknown});
}

// A version-0 record's seconds after a subscription's minutes, read into the seconds field for
// FixUpRecord to judge.
constexpr nx::kit::Field<F> OldSeconds(std::int32_t F::*member, int slot) {
  return Member(member).InRecord(RecordKind::Dword, slot, 0, 1);
}

// LiveObservationsEnabled reads 0 when missing from a group that is there, though a new record
// (and a project without the group) has Live Observations on.
bool ReadLiveObEnabled(IXmlFile* xml, void* group, const WCHAR* prefix, const F& defaults, F& s) {
  if (group == nullptr) {
    s.liveObEnabled = defaults.liveObEnabled;
    return true;
  }
  std::int32_t value = 0;
  s.liveObEnabled = nx::kit::xml_elements::ReadInt(xml, group, prefix, u"LiveObservationsEnabled", value) ? value : 0;
  return true;
}

bool WriteLiveObEnabled(IXmlFile* xml, void* group, const WCHAR* prefix, const F& s) {
  return nx::kit::xml_elements::WriteInt(xml, group, prefix, u"LiveObservationsEnabled", s.liveObEnabled);
}

constexpr nx::kit::XmlPart<F> kLiveObEnabledPart{ReadLiveObEnabled, WriteLiveObEnabled};

// In XML order; the slots are the places in the binary record (version 2, and the seconds of
// version 0).
constexpr std::array kFields{
    Member(&F::port)
        .InRecord(RecordKind::Dword, 80, 2)
        .InXml(XmlKind::Number, kCommunication, u"Port")
        .WhenAbsent(Absent::Keep, Absent::Default),
    Text(&F::zipCode, 0, u"LocationCode"),
    Text(&F::stationId, 1, u"StationID"),
    Text(&F::stationName, 2, u"StationName"),
    Text(&F::stationLocation, 3, u"StationLocation"),
    Text(&F::stationType, 4, u"StationType"),
    Word(&F::selectedService, 5, u"LastSelectedSubscription", kServices, 2),
    Number(&F::stationListEnabled, 10, u"StationListEnabled"),
    Number(&F::stationListHours, 11, u"StationListPollRateHour"),
    Number(&F::stationListMinutes, 12, u"StationListPollRateMin"),
    Word(&F::stationChoice, 14, u"StationListListType", kStationChoices, 0),
    Number(&F::stationInfoEnabled, 20, u"StationInfoEnabled"),
    Number(&F::stationInfoHours, 21, u"StationInfoPollRateHour"),
    Number(&F::stationInfoMinutes, 22, u"StationInfoPollRateMin"),
    Member(&F::liveObEnabled).InRecord(RecordKind::Dword, 30).InXmlPart(&kLiveObEnabledPart, kSubscriptionSettings),
    Number(&F::liveObHours, 31, u"LiveObservationsPollRateHour"),
    Number(&F::liveObMinutes, 32, u"LiveObservationsPollRateMin"),
    Word(&F::liveObUnits, 34, u"LiveObservationsUnitType", kUnits, 0),
    Number(&F::forecastEnabled, 40, u"ForecastEnabled"),
    Number(&F::forecastHours, 41, u"ForecastPollRateHour"),
    Number(&F::forecastMinutes, 42, u"ForecastPollRateMin"),
    Word(&F::forecastUnits, 44, u"ForecastUnitType", kUnits, 0),
    Word(&F::forecastType, 45, u"ForecastForecastType", kForecastTypes, 1),
    Number(&F::alertsEnabled, 50, u"AlertsEnabled"),
    Number(&F::alertsHours, 51, u"AlertsPollRateHour"),
    Number(&F::alertsMinutes, 52, u"AlertsPollRateMin"),
    Number(&F::airQualityEnabled, 60, u"AirQualityEnabled"),
    Number(&F::airQualityHours, 61, u"AirQualityPollRateHour"),
    Number(&F::airQualityMinutes, 62, u"AirQualityPollRateMin"),
    Number(&F::ultravioletEnabled, 70, u"UltravioletEnabled"),
    Number(&F::ultravioletHours, 71, u"UltravioletPollRateHour"),
    Number(&F::ultravioletMinutes, 72, u"UltravioletPollRateMin"),
    OldSeconds(&F::stationListSeconds, 13),
    OldSeconds(&F::stationInfoSeconds, 23),
    OldSeconds(&F::liveObSeconds, 33),
    OldSeconds(&F::forecastSeconds, 43),
    OldSeconds(&F::alertsSeconds, 53),
    OldSeconds(&F::airQualitySeconds, 63),
    OldSeconds(&F::ultravioletSeconds, 73),
};

constexpr nx::kit::Schema<F> kSchema{kFields, CWeatherDeviceSettings::kVersion};
// Fields not in a stored layout keep their values; an XML load starts from them too.
constexpr nx::kit::PropRules kPropRules{.recordStart = nx::kit::LoadStart::Current,
                                        .xmlStart = nx::kit::LoadStart::Current,
                                        .inUse = nx::kit::InUse::Ignore};

}  // namespace

const WCHAR* GetStationChoiceName(std::int32_t choice) {
  switch (choice) {
    case 0:
      return u"Closest 25";
    case 1:
      return u"Closest Station";
    case 2:
      return u"All Stations";
    default:
      return nullptr;
  }
}

const WCHAR* GetUnitTypeName(std::int32_t units) {
  switch (units) {
    case 0:
      return u"English  (i.e. \u00B0F)";
    case 1:
      return u"Metric  (i.e \u00B0C)";
    default:
      return nullptr;
  }
}

const WCHAR* GetForecastTypeName(std::int32_t type) {
  for (const Spelling& s : kForecastTypes) {
    if (s.value == type) return s.names[0].data();
  }
  return nullptr;
}

CWeatherDeviceSettings::CWeatherDeviceSettings(CTableObj* device, const CWeatherDeviceSettings* source)
    : SchemaProp(device, kSchema, kPropRules, WeatherDeviceFields{}) {
  if (source != nullptr) Copy(*source);
}

// A version-0 record's seconds: a positive number with no hours and minutes polls every
// minute; the seconds are not kept. Records before version 2 carry no port.
void CWeatherDeviceSettings::FixUpRecord(Fields& s, WORD version) {
  if (version == 0) {
    for (const SubscriptionMembers& m : kSubscriptions) {
      if (s.*m.seconds > 0 && s.*m.hours == 0 && s.*m.minutes == 0) s.*m.minutes = 1;
      s.*m.seconds = 0;
    }
  }
  if (version < 2) s.port = 80;
}

namespace {

CString TextOf(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

void AppendLine(CString& text, const CString& line, const CString& lineEnd) {
  text += line;
  text += lineEnd;
}

// A summary line of a format with one text, and its line end.
void AppendLine(CString& text, UINT format, const WCHAR* value, const CString& lineEnd) {
  CString line;
  line.Format(TextOf(format), value != nullptr ? value : u"");
  AppendLine(text, line, lineEnd);
}

}  // namespace

void CWeatherDeviceSettings::AppendSummaryPart(CString& text, const Fields& s) {
  const CString lineEnd = TextOf(strings::kLineEnd);
  CString line;
  text += lineEnd;
  line.Format(TextOf(strings::kPortLine), s.port);
  AppendLine(text, line, lineEnd);
  AppendLine(text, strings::kZipCodeLine, s.zipCode, lineEnd);
  text += lineEnd;
  AppendLine(text, strings::kStationIdLine, s.stationId, lineEnd);
  AppendLine(text, strings::kStationNameLine, s.stationName, lineEnd);
  AppendLine(text, strings::kStationLocationLine, s.stationLocation, lineEnd);
  AppendLine(text, strings::kStationTypeLine, s.stationType, lineEnd);
  text += lineEnd;
  for (std::size_t i = 0; i < kSubscriptions.size(); ++i) {
    const SubscriptionMembers& m = kSubscriptions[i];
    const bool enabled = s.*m.enabled != 0;
    AppendLine(text, TextOf(strings::kSubscriptionHeadings + static_cast<UINT>(i)), lineEnd);
    AppendLine(text, strings::kEnabledLine, enabled ? u"true" : u"false", lineEnd);
    if (enabled) {
      line.Format(TextOf(strings::kPollRateLine), s.*m.hours, s.*m.minutes);
      AppendLine(text, line, lineEnd);
      switch (static_cast<Feed>(i)) {
        case Feed::StationList:
          AppendLine(text, strings::kTypeLine, GetStationChoiceName(s.stationChoice), lineEnd);
          break;
        case Feed::LiveOb:
          AppendLine(text, strings::kUnitTypeLine, GetUnitTypeName(s.liveObUnits), lineEnd);
          break;
        case Feed::Forecast:
          AppendLine(text, strings::kUnitTypeLine, GetUnitTypeName(s.forecastUnits), lineEnd);
          AppendLine(text, strings::kTypeLine, GetForecastTypeName(s.forecastType), lineEnd);
          break;
        default:
          break;
      }
    }
    text += lineEnd;
  }
}

CWeatherDeviceSettings::~CWeatherDeviceSettings() {
  // The owner of a device's settings is its device.
  auto* device = static_cast<CDevice*>(GetOwner());
  if (device != nullptr && device->GetCustomProp() == this) DevicePollers().RemoveDevice(device);
}

void CWeatherDeviceSettings::Copy(const CCustomProp& other) {
  SchemaProp::Copy(other);
  auto* source = const_cast<CWeatherDeviceSettings*>(dynamic_cast<const CWeatherDeviceSettings*>(&other));
  if (source == nullptr || source == this) return;
  Changed changed;
  bool regenerate = false;
  bool done = true;
  {
    nx::kit::PropLock lock(*source);
    changed = source->m_changed;
    regenerate = source->m_regenerateRequested;
    done = source->m_generationDone;
  }
  nx::kit::PropLock lock(*this);
  m_changed = changed;
  m_regenerateRequested = regenerate;
  m_generationDone = done;
}

template <class T>
bool CWeatherDeviceSettings::Change(T Fields::*member, const T& value, std::initializer_list<Feed> feeds) {
  bool changed = false;
  Modify([&](Fields& f) {
    if (f.*member == value) return;
    f.*member = value;
    changed = true;
    for (const Feed feed : feeds) m_changed[static_cast<std::size_t>(feed)] = true;
  });
  if (changed) SetModified(true);
  return changed;
}

CString CWeatherDeviceSettings::GetZipCode() { return Read(&Fields::zipCode); }
void CWeatherDeviceSettings::SetZipCode(const CString& zip) {
  Change(&Fields::zipCode, zip, {Feed::StationList, Feed::Forecast, Feed::Alerts, Feed::AirQuality, Feed::Ultraviolet});
}
CString CWeatherDeviceSettings::GetStationId() { return Read(&Fields::stationId); }
void CWeatherDeviceSettings::SetStationId(const CString& id) {
  Change(&Fields::stationId, id, {Feed::StationInfo, Feed::LiveOb});
}
CString CWeatherDeviceSettings::GetStationName() { return Read(&Fields::stationName); }
void CWeatherDeviceSettings::SetStationName(const CString& name) { Change(&Fields::stationName, name, {}); }
CString CWeatherDeviceSettings::GetStationLocation() { return Read(&Fields::stationLocation); }
void CWeatherDeviceSettings::SetStationLocation(const CString& location) {
  Change(&Fields::stationLocation, location, {});
}
CString CWeatherDeviceSettings::GetStationType() { return Read(&Fields::stationType); }
void CWeatherDeviceSettings::SetStationType(const CString& type) { Change(&Fields::stationType, type, {}); }
std::int32_t CWeatherDeviceSettings::GetSelectedService() { return Read(&Fields::selectedService); }
bool CWeatherDeviceSettings::SetSelectedService(std::int32_t service) {
  return Change(&Fields::selectedService, service, {});
}
std::int32_t CWeatherDeviceSettings::GetPort() { return Read(&Fields::port); }
bool CWeatherDeviceSettings::SetPort(std::int32_t port) { return Change(&Fields::port, port, {}); }

bool CWeatherDeviceSettings::IsEnabled(Feed feed) { return Read(Of(feed).enabled) != 0; }
bool CWeatherDeviceSettings::SetEnabled(Feed feed, bool enabled) {
  return Change(Of(feed).enabled, std::int32_t{enabled ? 1 : 0}, {});
}
std::int32_t CWeatherDeviceSettings::GetHours(Feed feed) { return Read(Of(feed).hours); }
bool CWeatherDeviceSettings::SetHours(Feed feed, std::int32_t hours) { return Change(Of(feed).hours, hours, {feed}); }
std::int32_t CWeatherDeviceSettings::GetMinutes(Feed feed) { return Read(Of(feed).minutes); }
bool CWeatherDeviceSettings::SetMinutes(Feed feed, std::int32_t minutes) {
  return Change(Of(feed).minutes, minutes, {feed});
}
std::int32_t CWeatherDeviceSettings::GetTestSeconds(Feed feed) { return Read(Of(feed).seconds); }
bool CWeatherDeviceSettings::SetTestSeconds(Feed feed, std::int32_t seconds) {
  return Change(Of(feed).seconds, seconds, {feed});
}

std::uint32_t CWeatherDeviceSettings::GetPollIntervalMs(Feed feed) {
  const SubscriptionMembers& m = Of(feed);
  return Inspect([&m](const Fields& f) {
    const std::int64_t seconds = (std::int64_t{f.*m.hours} * 60 + f.*m.minutes) * 60 + f.*m.seconds;
    return static_cast<std::uint32_t>(seconds * 1000);
  });
}

bool CWeatherDeviceSettings::TakeChanged(Feed feed) {
  nx::kit::PropLock lock(*this);
  const bool changed = m_changed[static_cast<std::size_t>(feed)];
  m_changed[static_cast<std::size_t>(feed)] = false;
  return changed;
}

void CWeatherDeviceSettings::MarkAllChanged() {
  nx::kit::PropLock lock(*this);
  m_changed.fill(true);
}

std::int32_t CWeatherDeviceSettings::GetStationChoice() { return Read(&Fields::stationChoice); }
bool CWeatherDeviceSettings::SetStationChoice(std::int32_t choice) {
  return Change(&Fields::stationChoice, choice, {Feed::StationList});
}
std::int32_t CWeatherDeviceSettings::GetLiveObUnits() { return Read(&Fields::liveObUnits); }
bool CWeatherDeviceSettings::SetLiveObUnits(std::int32_t units) {
  return Change(&Fields::liveObUnits, units, {Feed::LiveOb});
}
std::int32_t CWeatherDeviceSettings::GetForecastUnits() { return Read(&Fields::forecastUnits); }
bool CWeatherDeviceSettings::SetForecastUnits(std::int32_t units) {
  return Change(&Fields::forecastUnits, units, {Feed::Forecast});
}
std::int32_t CWeatherDeviceSettings::GetForecastType() { return Read(&Fields::forecastType); }
bool CWeatherDeviceSettings::SetForecastType(std::int32_t type) {
  return Change(&Fields::forecastType, type, {Feed::Forecast});
}

std::vector<GeneratedTag> CWeatherDeviceSettings::EnabledSubscriptionTags() {
  std::vector<GeneratedTag> tags;
  for (int i = 0; i < kFeedCount; ++i) {
    const auto feed = static_cast<Feed>(i);
    if (!IsEnabled(feed)) continue;
    std::vector<GeneratedTag> more = SubscriptionTags(feed);
    tags.insert(tags.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  return tags;
}

FeedQuery CWeatherDeviceSettings::Query(Feed feed) {
  return Inspect([feed](const Fields& f) {
    FeedQuery query;
    query.zipCode = std::u16string(static_cast<const WCHAR*>(f.zipCode));
    query.stationId = std::u16string(static_cast<const WCHAR*>(f.stationId));
    query.listType = f.stationChoice;
    query.unitType = feed == Feed::Forecast ? f.forecastUnits : f.liveObUnits;
    query.forecastType = f.forecastType;
    return query;
  });
}

bool CWeatherDeviceSettings::IsRegenerateRequested() {
  nx::kit::PropLock lock(*this);
  return m_regenerateRequested;
}

bool CWeatherDeviceSettings::SetRegenerateRequested(bool requested) {
  bool changed = false;
  {
    nx::kit::PropLock lock(*this);
    changed = m_regenerateRequested != requested;
    m_regenerateRequested = requested;
  }
  if (changed) SetModified(true);
  return changed;
}

bool CWeatherDeviceSettings::IsGenerationDone() {
  nx::kit::PropLock lock(*this);
  return m_generationDone;
}

void CWeatherDeviceSettings::SetGenerationDone(bool done) {
  nx::kit::PropLock lock(*this);
  m_generationDone = done;
}

bool CWeatherDeviceSettings::LoadXmlPart(CXmlFile* /*xml*/, void* /*element*/, const WCHAR* /*prefix*/,
                                         Fields& settings) {
  // The test seconds come from the registry on the Subscriptions page's apply, never from XML.
  for (const SubscriptionMembers& m : kSubscriptions) settings.*m.seconds = 0;
  return true;
}

}  // namespace nx::weather
