// The station lookups of the Location page and the Station ID Wizard: one fetch of the station
// information or the station list, run on a worker thread of the page or dialog so that the
// user interface stays responsive. A lookup fetches with a copy of the device's settings
// record that holds the station ID or ZIP code to ask for: the record itself, and its Changed
// flags, stay as they were.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "drivers/weather_host_tools/drv_weather_feed/feed_status.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"

class CChannel;
class CDevice;

namespace nx::weather {
class CWeatherDeviceSettings;
}

namespace nx::weather::pages {

// The stations a station list answers with, at most.
inline constexpr int kStationListRows = 50;

// What one lookup fetched: the texts of its items by key (the distance's number as text), or
// the failure's text.
struct LookupOutcome {
  FeedStatus status = FeedStatus::Ok;
  CString failure;
  std::map<std::u16string, CString> texts;
  CString Text(const std::u16string& key) const;
};

// The station's items of the station information, and the items of station `index` of the
// station list.
std::vector<std::u16string> StationInfoKeys();
std::vector<std::u16string> StationListKeys(int index);
// "city, state zip" of the station whose keys start with `prefix` ("station." or
// "station[03].").
CString StationLocation(const LookupOutcome& outcome, const std::u16string& prefix);

class CStationLookup {
 public:
  CStationLookup(CChannel* channel, CDevice* device, CWeatherDeviceSettings& record);
  ~CStationLookup();  // a lookup under way ends first
  CStationLookup(const CStationLookup&) = delete;
  CStationLookup& operator=(const CStationLookup&) = delete;

  // Starts a lookup of the station `stationId`, or of the stations near `zipCode`; false while
  // one runs (or no worker could be had).
  bool LookUpStation(const CString& stationId);
  bool LookUpStations(const CString& zipCode);
  // The outcome of the last lookup once it has ended, taken once.
  bool TakeOutcome(LookupOutcome& outcome);
  bool Busy();

 private:
  struct Request {
    bool stationList = false;
    CString value;
  };
  bool Start(Request request);
  void Run();
  LookupOutcome Fetch(const Request& request);

  CChannel* const m_channel;
  CDevice* const m_device;
  CWeatherDeviceSettings& m_record;

  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverLeaf};
  std::condition_variable_any m_changed;
  bool m_quit = false;
  bool m_pending = false;  // a request waits for the worker
  bool m_running = false;
  bool m_ended = false;  // an outcome waits to be taken
  Request m_request;
  LookupOutcome m_outcome;
  nx::sync::OwnedThread m_thread;  // last: it ends before the members it uses go
};

}  // namespace nx::weather::pages
