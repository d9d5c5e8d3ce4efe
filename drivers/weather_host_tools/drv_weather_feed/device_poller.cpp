#include "drivers/weather_host_tools/drv_weather_feed/device_poller.h"

#include <mutex>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/weather_host_tools/drv_weather_feed/strings.h"
#include "platform/sync/tick_wait.h"
#include "platform/win/clock.h"

namespace nx::weather {
namespace {

constexpr DWORD kCycleMs = 10;
constexpr int kLogError = 1;

bool HasAnswers(const FeedAnswers& answers) {
  return !answers.noData.empty() || !answers.updates.empty() || !answers.failures.empty();
}

void EndWithoutData(const std::vector<CScanTag*>& requests) {
  for (CScanTag* request : requests) FwReleaseRequest(request);
}

// The answers of one feed to the framework: the device's error state follows the feed when it
// answered with values or failures, and its message is logged once.
void Complete(FeedAnswers& answers, CDevice* device) {
  EndWithoutData(answers.noData);
  for (CScanTag* request : answers.updates) FwTagUpdate(request, false, nullptr, nullptr);
  for (CScanTag* request : answers.failures) FwTagInvalidate(request, nullptr, nullptr);
  if (answers.updates.empty() && answers.failures.empty()) return;
  if (device != nullptr) device->SetErrorState(answers.deviceError);
  if (!answers.message.IsEmpty()) FwLogText(answers.message, kLogError);
}

}  // namespace

void ChannelDiagnostics::OnTxFrame(std::span<const std::uint8_t> frame) {
  if (m_channel != nullptr) m_channel->OnTxFrame(frame.data(), static_cast<DWORD>(frame.size()));
}

void ChannelDiagnostics::OnRxFrame(std::span<const std::uint8_t> frame) {
  if (m_channel != nullptr) m_channel->OnRxFrame(frame.data(), static_cast<DWORD>(frame.size()));
}

void ChannelDiagnostics::OnBindFailed() {
  const WCHAR* adapter = m_channel != nullptr ? m_channel->GetNetworkAdapterInfo(nullptr) : nullptr;
  FwLogMessage(strings::kBindFailed, adapter != nullptr ? adapter : u"");
}

CDevicePoller::CDevicePoller(CChannel* channel, CDevice* device, ChannelDelivery delivery, HostResolver resolver)
    : m_channel(channel),
      m_device(device),
      m_delivery(std::move(delivery)),
      m_resolver(std::move(resolver)),
      m_diagnostics(channel) {}

CDevicePoller::~CDevicePoller() { Stop(); }

bool CDevicePoller::Start() {
  return m_thread.Start([this] { Run(); });
}

void CDevicePoller::Stop() {
  {
    std::lock_guard lock(m_stopLock);
    if (m_stop && !m_thread.Owned()) return;
    m_stop = true;
  }
  m_stopChanged.notify_all();
  m_thread.Join(INFINITE);
  EndWithoutData(FlushPending());
}

void CDevicePoller::AddItem(Feed feed, std::u16string_view key) {
  FeedPtr found;
  {
    std::lock_guard lock(m_feedLock);
    const auto it = m_feeds.find(feed);
    if (it != m_feeds.end()) found = it->second;
  }
  if (found == nullptr) {
    // Made outside the lock: a feed reads the server's records as it is made.
    auto made = std::make_shared<CWeatherFeed>(feed, m_channel, m_device, m_resolver, &m_diagnostics);
    std::lock_guard lock(m_feedLock);
    found = m_feeds.try_emplace(feed, std::move(made)).first->second;
  }
  found->AddItem(key);
}

void CDevicePoller::RemoveItem(Feed feed, std::u16string_view key) {
  FeedPtr gone;  // a feed's connection closes outside the lock
  std::lock_guard lock(m_feedLock);
  const auto it = m_feeds.find(feed);
  if (it == m_feeds.end()) return;
  if (!it->second->RemoveItem(key)) {
    gone = std::move(it->second);
    m_feeds.erase(it);
  }
}

bool CDevicePoller::QueueRead(Feed feed, FeedRead read) {
  std::lock_guard lock(m_feedLock);
  const auto it = m_feeds.find(feed);
  if (it == m_feeds.end()) return false;
  it->second->QueueRead(std::move(read));
  return true;
}

std::size_t CDevicePoller::FeedCount() {
  std::lock_guard lock(m_feedLock);
  return m_feeds.size();
}

std::vector<CScanTag*> CDevicePoller::FlushPending() {
  std::vector<FeedPtr> feeds;
  {
    std::lock_guard lock(m_feedLock);
    for (const auto& [feed, pointer] : m_feeds) feeds.push_back(pointer);
  }
  std::vector<CScanTag*> ended;
  for (const FeedPtr& feed : feeds) {
    for (CScanTag* request : feed->FlushPending()) ended.push_back(request);
  }
  return ended;
}

bool CDevicePoller::WaitForStop(DWORD ms) {
  std::unique_lock lock(m_stopLock);
  return nx::sync::WaitOnTick(m_stopChanged, lock, ms, [this] { return m_stop; });
}

void CDevicePoller::Run() {
  DWORD last = GetTickCount();
  while (!WaitForStop(kCycleMs)) {
    const DWORD now = GetTickCount();
    std::vector<FeedAnswers> answers = StepFeeds(nx::win::TickElapsed(now, last));
    Deliver(answers);
    last = now;
  }
}

std::vector<FeedAnswers> CDevicePoller::StepFeeds(DWORD elapsedMs) {
  std::vector<FeedPtr> feeds;
  {
    std::lock_guard lock(m_feedLock);
    for (const auto& [feed, pointer] : m_feeds) feeds.push_back(pointer);
  }
  std::vector<FeedAnswers> answers;
  for (const FeedPtr& feed : feeds) {
    FeedAnswers step = feed->Step(elapsedMs);
    if (HasAnswers(step)) answers.push_back(std::move(step));
  }
  return answers;
}

void CDevicePoller::Deliver(std::vector<FeedAnswers>& answers) {
  if (answers.empty()) return;
  const bool delivered = m_delivery && m_delivery(m_channel, [&] {
                           for (FeedAnswers& feed : answers) Complete(feed, m_device);
                         });
  if (delivered) return;
  // The channel is going: the reads end without data.
  for (FeedAnswers& feed : answers) {
    EndWithoutData(feed.noData);
    EndWithoutData(feed.updates);
    EndWithoutData(feed.failures);
  }
}

CDevicePollerTable::~CDevicePollerTable() {
  for (const PollerPtr& poller : TakeIf([](const CDevicePoller&) { return true; })) poller->Stop();
}

void CDevicePollerTable::SetDelivery(ChannelDelivery delivery, HostResolver resolver) {
  std::lock_guard lock(m_lock);
  m_delivery = std::move(delivery);
  m_resolver = std::move(resolver);
}

std::unique_ptr<WeatherTagLink> CDevicePollerTable::RegisterItem(CChannel* channel, CDevice* device, Feed feed,
                                                                 std::u16string_view key) {
  PollerPtr poller;
  {
    std::lock_guard lock(m_lock);
    PollerPtr& slot = m_pollers[device];
    if (slot == nullptr) {
      auto made = std::make_shared<CDevicePoller>(channel, device, m_delivery, m_resolver);
      if (made->Start()) slot = std::move(made);
    }
    poller = slot;
    if (poller == nullptr) m_pollers.erase(device);
  }
  if (poller == nullptr) return nullptr;
  poller->AddItem(feed, key);
  return std::make_unique<WeatherTagLink>(WeatherTagLink{std::move(poller), feed, std::u16string(key)});
}

void CDevicePollerTable::UnregisterItem(WeatherTagLink& link) {
  if (link.poller != nullptr) link.poller->RemoveItem(link.feed, link.itemKey);
}

std::vector<CDevicePollerTable::PollerPtr> CDevicePollerTable::TakeIf(
    const std::function<bool(const CDevicePoller&)>& which) {
  std::vector<PollerPtr> taken;
  std::lock_guard lock(m_lock);
  for (auto it = m_pollers.begin(); it != m_pollers.end();) {
    if (which(*it->second)) {
      taken.push_back(std::move(it->second));
      it = m_pollers.erase(it);
    } else {
      ++it;
    }
  }
  return taken;
}

void CDevicePollerTable::RemoveDevice(CDevice* device) {
  for (const PollerPtr& poller : TakeIf([device](const CDevicePoller& p) { return p.Device() == device; })) {
    poller->Stop();
  }
}

void CDevicePollerTable::RemoveChannel(CChannel* channel) {
  for (const PollerPtr& poller : TakeIf([channel](const CDevicePoller& p) { return p.Channel() == channel; })) {
    poller->Stop();
  }
}

std::shared_ptr<CDevicePoller> CDevicePollerTable::Find(CDevice* device) {
  std::lock_guard lock(m_lock);
  const auto it = m_pollers.find(device);
  return it != m_pollers.end() ? it->second : nullptr;
}

CDevicePollerTable& DevicePollers() {
  static CDevicePollerTable table;
  return table;
}

}  // namespace nx::weather
