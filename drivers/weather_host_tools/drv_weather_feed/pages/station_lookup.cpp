#include "drivers/weather_host_tools/drv_weather_feed/pages/station_lookup.h"

#include <mutex>

#include "drivers/weather_host_tools/drv_weather_feed/device_settings.h"
#include "drivers/weather_host_tools/drv_weather_feed/weather_feed.h"
#include "platform/text/format.h"

namespace nx::weather::pages {
namespace {

constexpr const char16_t* kStationFields[] = {u"id", u"name", u"city", u"state", u"zipcode", u"station-type"};

std::vector<std::u16string> KeysOf(const std::u16string& prefix, bool withDistance) {
  std::vector<std::u16string> keys;
  for (const char16_t* field : kStationFields) keys.push_back(prefix + field);
  if (withDistance) keys.push_back(prefix + u"distance");
  return keys;
}

std::u16string ListPrefix(int index) { return nx::text::Format(u"station[%02d].", index); }

}  // namespace

CString LookupOutcome::Text(const std::u16string& key) const {
  const auto it = texts.find(key);
  return it != texts.end() ? it->second : CString();
}

std::vector<std::u16string> StationInfoKeys() { return KeysOf(u"station.", false); }

std::vector<std::u16string> StationListKeys(int index) { return KeysOf(ListPrefix(index), true); }

CString StationLocation(const LookupOutcome& outcome, const std::u16string& prefix) {
  CString location;
  location.Format(u"%s, %s %s", static_cast<const WCHAR*>(outcome.Text(prefix + u"city")),
                  static_cast<const WCHAR*>(outcome.Text(prefix + u"state")),
                  static_cast<const WCHAR*>(outcome.Text(prefix + u"zipcode")));
  return location;
}

CStationLookup::CStationLookup(CChannel* channel, CDevice* device, CWeatherDeviceSettings& record)
    : m_channel(channel), m_device(device), m_record(record) {
  m_thread.Start([this] { Run(); });
}

CStationLookup::~CStationLookup() {
  {
    std::lock_guard lock(m_lock);
    m_quit = true;
  }
  m_changed.notify_all();
  m_thread.Join(INFINITE);
}

bool CStationLookup::LookUpStation(const CString& stationId) {
  return Start({.stationList = false, .value = stationId});
}

bool CStationLookup::LookUpStations(const CString& zipCode) { return Start({.stationList = true, .value = zipCode}); }

bool CStationLookup::Start(Request request) {
  {
    std::lock_guard lock(m_lock);
    if (!m_thread.Owned() || m_pending || m_running) return false;
    m_request = std::move(request);
    m_pending = true;
    m_ended = false;
  }
  m_changed.notify_all();
  return true;
}

bool CStationLookup::Busy() {
  std::lock_guard lock(m_lock);
  return m_pending || m_running;
}

bool CStationLookup::TakeOutcome(LookupOutcome& outcome) {
  std::lock_guard lock(m_lock);
  if (!m_ended) return false;
  m_ended = false;
  outcome = std::move(m_outcome);
  return true;
}

void CStationLookup::Run() {
  for (;;) {
    Request request;
    {
      std::unique_lock lock(m_lock);
      m_changed.wait(lock, [this] { return m_quit || m_pending; });
      if (m_quit) return;
      request = m_request;
      m_pending = false;
      m_running = true;
    }
    LookupOutcome outcome = Fetch(request);
    std::lock_guard lock(m_lock);
    m_outcome = std::move(outcome);
    m_running = false;
    m_ended = true;
  }
}

LookupOutcome CStationLookup::Fetch(const Request& request) {
  // The lookup's own copy of the record: the ID or ZIP code it asks for goes there only.
  CWeatherDeviceSettings settings(m_record.GetOwner(), &m_record);
  std::vector<std::u16string> keys;
  if (request.stationList) {
    settings.SetZipCode(request.value);
    for (int index = 0; index < kStationListRows; ++index) {
      for (std::u16string& key : StationListKeys(index)) keys.push_back(std::move(key));
    }
  } else {
    settings.SetStationId(request.value);
    keys = StationInfoKeys();
  }
  CWeatherFeed feed(request.stationList ? Feed::StationList : Feed::StationInfo, m_channel, m_device, settings);
  for (const std::u16string& key : keys) feed.AddItem(key);
  LookupOutcome outcome;
  outcome.status = feed.Execute(outcome.failure, true);
  if (outcome.status != FeedStatus::Ok) return outcome;
  std::lock_guard lock(feed.Items().Lock());
  for (const std::u16string& key : keys) {
    const CVariantValue* value = feed.Items().Find(key);
    if (value == nullptr || value->vt == VT_EMPTY) continue;
    CString text;
    CVariantValue::ValueToText(*value, text);
    outcome.texts[key] = text;
  }
  return outcome;
}

}  // namespace nx::weather::pages
