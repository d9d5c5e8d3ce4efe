// The weather device's settings and change-tracking record: where it gathers data (ZIP code
// and station), which subscriptions are on and how often each polls, their options, the
// service's port, and the regeneration handshake with the pages. One field table
// (device_settings.cpp) gives the versioned binary record and the XML groups. Every accessor
// works under the record's lock; a setter that changes a value sets the Changed flags of the
// subscriptions whose request or schedule it changes and marks the record modified.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/protocols/weather_feed/feed_request.h"
#include "drivers/weather_host_tools/drv_weather_feed/tag_catalog.h"
#include "platform/mfc/cstring.h"

namespace nx::weather {

// The values of a new record: Live Observations every 5 minutes in English units.
struct WeatherDeviceFields {
  CString zipCode;
  CString stationId;
  CString stationName;
  CString stationLocation;
  CString stationType;
  std::int32_t selectedService = 2;

  std::int32_t stationListEnabled = 0;
  std::int32_t stationListHours = 24;
  std::int32_t stationListMinutes = 0;
  std::int32_t stationListSeconds = 0;
  std::int32_t stationChoice = 0;

  std::int32_t stationInfoEnabled = 0;
  std::int32_t stationInfoHours = 24;
  std::int32_t stationInfoMinutes = 0;
  std::int32_t stationInfoSeconds = 0;

  std::int32_t liveObEnabled = 1;
  std::int32_t liveObHours = 0;
  std::int32_t liveObMinutes = 5;
  std::int32_t liveObSeconds = 0;
  std::int32_t liveObUnits = 0;

  std::int32_t forecastEnabled = 0;
  std::int32_t forecastHours = 0;
  std::int32_t forecastMinutes = 15;
  std::int32_t forecastSeconds = 0;
  std::int32_t forecastUnits = 0;
  std::int32_t forecastType = 1;

  std::int32_t alertsEnabled = 0;
  std::int32_t alertsHours = 0;
  std::int32_t alertsMinutes = 5;
  std::int32_t alertsSeconds = 0;

  std::int32_t airQualityEnabled = 0;
  std::int32_t airQualityHours = 0;
  std::int32_t airQualityMinutes = 30;
  std::int32_t airQualitySeconds = 0;

  std::int32_t ultravioletEnabled = 0;
  std::int32_t ultravioletHours = 1;
  std::int32_t ultravioletMinutes = 0;
  std::int32_t ultravioletSeconds = 0;

  std::int32_t port = 80;

  bool operator==(const WeatherDeviceFields&) const = default;
};

// The display names of option values; null for a value without one.
const WCHAR* GetStationChoiceName(std::int32_t choice);
const WCHAR* GetUnitTypeName(std::int32_t units);
const WCHAR* GetForecastTypeName(std::int32_t type);

class CWeatherDeviceSettings final : public nx::kit::SchemaProp<WeatherDeviceFields> {
 public:
  static constexpr WORD kVersion = 2;

  // A new record for `device`, or with `source` a copy of its fields and both handshake flags.
  CWeatherDeviceSettings(CTableObj* device, const CWeatherDeviceSettings* source);
  // The device's live record stops the device's poller as it goes; a copy (made for editing,
  // or replaced by one) leaves it alone.
  ~CWeatherDeviceSettings() override;

  void Copy(const CCustomProp& other) override;

  CString GetZipCode();
  void SetZipCode(const CString& zip);
  CString GetStationId();
  void SetStationId(const CString& id);
  CString GetStationName();
  void SetStationName(const CString& name);
  CString GetStationLocation();
  void SetStationLocation(const CString& location);
  CString GetStationType();
  void SetStationType(const CString& type);
  std::int32_t GetSelectedService();
  bool SetSelectedService(std::int32_t service);
  std::int32_t GetPort();
  bool SetPort(std::int32_t port);

  // Per subscription.
  bool IsEnabled(Feed feed);
  bool SetEnabled(Feed feed, bool enabled);
  std::int32_t GetHours(Feed feed);
  bool SetHours(Feed feed, std::int32_t hours);
  std::int32_t GetMinutes(Feed feed);
  bool SetMinutes(Feed feed, std::int32_t minutes);
  std::int32_t GetTestSeconds(Feed feed);
  bool SetTestSeconds(Feed feed, std::int32_t seconds);
  // ((hours x 60 + minutes) x 60 + test seconds) x 1000.
  std::uint32_t GetPollIntervalMs(Feed feed);
  // The subscription's Changed flag, cleared.
  bool TakeChanged(Feed feed);
  // Marks every subscription changed (a new Service ID of the channel).
  void MarkAllChanged();

  // The options.
  std::int32_t GetStationChoice();
  bool SetStationChoice(std::int32_t choice);
  std::int32_t GetLiveObUnits();
  bool SetLiveObUnits(std::int32_t units);
  std::int32_t GetForecastUnits();
  bool SetForecastUnits(std::int32_t units);
  std::int32_t GetForecastType();
  bool SetForecastType(std::int32_t type);

  // The tags of every enabled subscription, subscription by subscription in feed order.
  std::vector<GeneratedTag> EnabledSubscriptionTags();

  // What a feed's request takes from the device (the Service ID is the channel's).
  FeedQuery Query(Feed feed);

  // The regeneration handshake: RegenerateRequested marks the record modified when it
  // changes; GenerationDone is stored as it is, marking nothing.
  bool IsRegenerateRequested();
  bool SetRegenerateRequested(bool requested);
  bool IsGenerationDone();
  void SetGenerationDone(bool done);

 private:
  using Fields = WeatherDeviceFields;
  using Changed = std::array<bool, kFeedCount>;

  // Stores `value` in `member` when it differs, setting the Changed flags of `feeds`.
  template <class T>
  bool Change(T Fields::*member, const T& value, std::initializer_list<Feed> feeds);
  template <class T>
  T Read(T Fields::*member) {
    return Inspect([member](const Fields& f) { return f.*member; });
  }

  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, Fields& settings) override;
  void FixUpRecord(Fields& settings, WORD version) override;
  // The summary: the port and ZIP code, the station, and each subscription's settings.
  void AppendSummaryPart(CString& text, const Fields& settings) override;

  Changed m_changed{};  // under the record's lock, as the flags below
  bool m_regenerateRequested = false;
  bool m_generationDone = true;
};

}  // namespace nx::weather
