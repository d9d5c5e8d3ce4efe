// The device pollers: each device with weather tags gets one, a thread of its own that owns
// the device's feeds (one per subscription in use), steps them every 10 ms, and delivers the
// answers of the reads the channel's tick queued on them. The pollers of the process live in
// one table keyed by their device; two devices never share one, whatever their settings.
//
// Lifetimes: a tag's registration holds its poller (WeatherTagLink), so that an item stays
// valid while a tag uses it. The poller's thread belongs to the device and its channel: it is
// stopped and joined when the device's live settings record goes (RemoveDevice) or the
// channel's object goes (RemoveChannel), and every read still waiting then ends without data.
//
// Threads and locks (lock_levels.h): registration (under the framework's scan tag table) takes
// the table's lock, then the poller's feed lock, then a feed's; the tick takes the feed lock
// to queue a read; the poll thread takes it only to see which feeds there are. No one waits
// under these locks for a fetch: a feed fetches without them, and a new feed is made outside
// them. The poll thread delivers the answers without any of them, under the channel's object
// in the driver's channel table (ChannelDelivery).
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drivers/weather_host_tools/drv_weather_feed/weather_feed.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"

class CChannel;
class CDevice;
class CScanTag;

namespace nx::weather {

// Runs `deliver` under the object of `channel` in the driver's channel table; false when the
// channel has none (it is going).
using ChannelDelivery = std::function<bool(CChannel* channel, const std::function<void()>& deliver)>;

// A device's exchanges told to its channel: the frames to the channel's diagnostics, a failed
// bind to the channel's adapter to the log (1503). From the poll thread.
class ChannelDiagnostics final : public ExchangeWatcher {
 public:
  explicit ChannelDiagnostics(CChannel* channel) : m_channel(channel) {}
  void OnTxFrame(std::span<const std::uint8_t> frame) override;
  void OnRxFrame(std::span<const std::uint8_t> frame) override;
  void OnBindFailed() override;

 private:
  CChannel* const m_channel;
};

class CDevicePoller {
 public:
  CDevicePoller(CChannel* channel, CDevice* device, ChannelDelivery delivery, HostResolver resolver);
  ~CDevicePoller();
  CDevicePoller(const CDevicePoller&) = delete;
  CDevicePoller& operator=(const CDevicePoller&) = delete;

  // Starts the poll thread; false when the system refuses one.
  bool Start();
  // Stops the poll thread and waits for it (a fetch under way ends first); the reads still
  // waiting are ended without data. Not under the driver's locks.
  void Stop();

  CChannel* Channel() const { return m_channel; }
  CDevice* Device() const { return m_device; }

  // One more tag on item `key` of `feed`; the feed is made with its first item.
  void AddItem(Feed feed, std::u16string_view key);
  // One tag less; a feed goes with its last item (its connection closes).
  void RemoveItem(Feed feed, std::u16string_view key);
  // Queues a read on its feed; false when the poller has no such feed.
  bool QueueRead(Feed feed, FeedRead read);

  // The number of feeds, for tests.
  std::size_t FeedCount();

 private:
  using FeedPtr = std::shared_ptr<CWeatherFeed>;

  void Run();
  bool WaitForStop(DWORD ms);
  std::vector<FeedAnswers> StepFeeds(DWORD elapsedMs);
  void Deliver(std::vector<FeedAnswers>& answers);
  std::vector<CScanTag*> FlushPending();

  CChannel* const m_channel;
  CDevice* const m_device;
  const ChannelDelivery m_delivery;
  const HostResolver m_resolver;
  ChannelDiagnostics m_diagnostics;

  nx::sync::OrderedMutex m_feedLock{kPollerFeedsLock};
  std::map<Feed, FeedPtr> m_feeds;

  nx::sync::OrderedMutex m_stopLock{nx::sync::LockLevel::kDriverLeaf};
  std::condition_variable_any m_stopChanged;
  bool m_stop = false;
  nx::sync::OwnedThread m_thread;  // last: it ends before the members it uses go
};

// A tag's registration: its poller, feed and item key. drv_ParseTagAddress makes it and
// drv_ReleaseTag ends it; the scan tag holds a pointer to it.
struct WeatherTagLink {
  std::shared_ptr<CDevicePoller> poller;
  Feed feed = Feed::LiveOb;
  std::u16string itemKey;
};

class CDevicePollerTable {
 public:
  CDevicePollerTable() = default;
  ~CDevicePollerTable();
  CDevicePollerTable(const CDevicePollerTable&) = delete;
  CDevicePollerTable& operator=(const CDevicePollerTable&) = delete;

  // Where the pollers made from now on deliver, and how their feeds resolve the service's host.
  void SetDelivery(ChannelDelivery delivery, HostResolver resolver = FrameworkResolver());

  // Registers a tag of `device` on item `key` of `feed`, making the device's poller with its
  // first tag; null when no poll thread could be had.
  std::unique_ptr<WeatherTagLink> RegisterItem(CChannel* channel, CDevice* device, Feed feed, std::u16string_view key);
  static void UnregisterItem(WeatherTagLink& link);

  // The device's poller stopped and dropped (its live settings record goes).
  void RemoveDevice(CDevice* device);
  // The pollers of the channel's devices stopped and dropped (its channel object goes).
  void RemoveChannel(CChannel* channel);

  // The poller of `device`, or null; for tests.
  std::shared_ptr<CDevicePoller> Find(CDevice* device);

 private:
  using PollerPtr = std::shared_ptr<CDevicePoller>;
  std::vector<PollerPtr> TakeIf(const std::function<bool(const CDevicePoller&)>& which);

  nx::sync::OrderedMutex m_lock{kPollerTableLock};
  std::map<CDevice*, PollerPtr> m_pollers;  // by the device object: one poller per live device
  ChannelDelivery m_delivery;
  HostResolver m_resolver = FrameworkResolver();
};

// The process's pollers. They end with their devices and channels; the table's end only stops
// what a host left behind.
CDevicePollerTable& DevicePollers();

}  // namespace nx::weather
