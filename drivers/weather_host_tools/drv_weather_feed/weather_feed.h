// One subscription of one device: the items its tags asked for, the reads waiting for an
// answer, the schedule that decides when it fetches, the fetch, and the answers every waiting
// read gets from the last fetch (its values, or its failure, reported once per run of
// failures). The device's poller steps it every 10 ms on its own thread and delivers the
// answers; the station lookup runs one fetch of a feed of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drivers/kit/queues/locked_queue.h"
#include "drivers/protocols/weather_feed/feed_request.h"
#include "drivers/weather_host_tools/drv_weather_feed/feed_exchange.h"
#include "drivers/weather_host_tools/drv_weather_feed/feed_items.h"
#include "drivers/weather_host_tools/drv_weather_feed/lock_levels.h"
#include "platform/sync/ordered_mutex.h"

class CChannel;
class CDevice;
class CScanTag;

namespace nx::weather {

class CWeatherChannelProp;
class CWeatherDeviceSettings;

// A read waiting for the feed: the request and the key of its tag's item (empty: none).
struct FeedRead {
  CScanTag* request = nullptr;
  std::u16string itemKey;
};

// What one Finish answered, for the poller to deliver.
struct FeedAnswers {
  std::vector<CScanTag*> noData;    // end without data (the tags keep value and quality)
  std::vector<CScanTag*> updates;   // their values copied in from the items
  std::vector<CScanTag*> failures;  // fail with the last fetch's status
  bool deviceError = false;         // the device's error state after these answers
  CString message;                  // a failure to log: the first of its status in a run
};

// The data-feed host and the namespace of the service's responses: the driver's registry
// values "DataFeedHost" and "DataFeedNamespace", as the service itself is the implementer's.
ExchangeSettings ServiceEndpoint();

class CWeatherFeed {
 public:
  CWeatherFeed(Feed feed, CChannel* channel, CDevice* device, HostResolver resolver = FrameworkResolver(),
               ExchangeWatcher* watcher = nullptr);
  // A feed on `settings` in place of the device's record (a lookup's own copy).
  CWeatherFeed(Feed feed, CChannel* channel, CDevice* device, CWeatherDeviceSettings& settings,
               HostResolver resolver = FrameworkResolver());
  CWeatherFeed(const CWeatherFeed&) = delete;
  CWeatherFeed& operator=(const CWeatherFeed&) = delete;

  Feed Kind() const { return m_feed; }
  FeedItems& Items() { return m_items; }

  // Registers a tag on item `key`; the feed fetches at its next step.
  void AddItem(std::u16string_view key);
  // One registration less; true while the feed still has items.
  bool RemoveItem(std::u16string_view key);

  // Queues a read (the timer thread).
  void QueueRead(FeedRead read) { m_pending.Push(std::move(read)); }
  // Every read still waiting, taken off: they end without data.
  std::vector<CScanTag*> FlushPending();

  // The poller's step: fetches when due (the device enabled), then answers the reads waiting.
  FeedAnswers Step(DWORD elapsedMs);
  // One fetch: the status, and the failure text of a failure (its line ends made blanks by
  // Step). `fixedListType`: the station list asks for the closest 25.
  FeedStatus Execute(CString& failureText, bool fixedListType = false);
  // The answers of the reads waiting now, from the last fetch.
  FeedAnswers Finish();

  FeedStatus Status() const { return m_status; }
  // Ends a fetch at once (the feed's owner stops). From any thread.
  void Interrupt() { m_exchange.Interrupt(); }

 private:
  ExchangeSettings CurrentExchangeSettings();
  std::uint32_t PollInterval(bool& changed);

  const Feed m_feed;
  CChannel* m_channel;
  CDevice* m_device;
  CWeatherChannelProp* m_channelProp;
  CWeatherDeviceSettings* m_settings;

  FeedItems m_items;
  kit::LockedQueue<FeedRead> m_pending;
  nx::sync::OrderedMutex m_finishLock{kFeedFinishLock};
  CXmlFile m_xml;
  FeedExchange m_exchange;

  FeedStatus m_status = FeedStatus::Ok;
  CString m_failureText;
  std::uint32_t m_sinceFetchMs = 0;
  bool m_force = false;
  std::uint32_t m_reportedFailures = 0;  // a bit per status reported since the last success
  bool m_deviceError = false;
};

}  // namespace nx::weather
