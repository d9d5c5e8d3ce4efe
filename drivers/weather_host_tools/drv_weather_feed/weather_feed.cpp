/*
 * Decides when one feed fetches and answers its waiting reads from the last result. Step adds up
 * the elapsed time, runs Execute when a fetch is due and ends with Finish, which sorts the queued
 * reads into no data, updates and failures. The finish lock guards the schedule, status and
 * failure text and is not held during a fetch, so adding an item or flushing need not wait for the
 * network. Where both locks are held, the finish lock is taken before the items' lock.
 */
#include "drivers/weather_host_tools/drv_weather_feed/weather_feed.h"

#include <mutex>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/weather_host_tools/drv_weather_feed/channel_settings.h"
#include "drivers/weather_host_tools/drv_weather_feed/device_settings.h"
#include "drivers/weather_host_tools/drv_weather_feed/feed_fetch.h"

namespace nx::weather {
namespace {

constexpr WCHAR kDefaultHost[] = u"localhost";
constexpr WCHAR kDefaultNamespace[] = u"urn:weather-feed:aws";

std::u16string Text(const WCHAR* text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

}  // namespace

// Fills in host and namespace only; CurrentExchangeSettings adds port, timeouts and adapter.
ExchangeSettings ServiceEndpoint() {
  ExchangeSettings settings;
  CString value;
  FwReadRegistryString(u"DataFeedHost", kDefaultHost, value);
  settings.host = Text(value);
  FwReadRegistryString(u"DataFeedNamespace", kDefaultNamespace, value);
  settings.namespaceUri = Text(value);
  return settings;
}

// A missing record, or one of another type, leaves its pointer null; Step, Execute and Finish
// check for that.
CWeatherFeed::CWeatherFeed(Feed feed, CChannel* channel, CDevice* device, HostResolver resolver,
                           ExchangeWatcher* watcher)
    : m_feed(feed),
      m_channel(channel),
      m_device(device),
      m_channelProp(channel != nullptr ? dynamic_cast<CWeatherChannelProp*>(channel->GetCustomProp()) : nullptr),
      m_settings(device != nullptr ? dynamic_cast<CWeatherDeviceSettings*>(device->GetCustomProp()) : nullptr),
      m_exchange(std::move(resolver), watcher) {}

// Keeps a pointer to `settings`, which must outlive the feed.
CWeatherFeed::CWeatherFeed(Feed feed, CChannel* channel, CDevice* device, CWeatherDeviceSettings& settings,
                           HostResolver resolver)
    : CWeatherFeed(feed, channel, device, std::move(resolver)) {
  m_settings = &settings;
}

// The two locks are taken one after the other, never nested, as Finish nests them in the opposite
// order. The item is added before the force is set, so the forced fetch already finds it.
void CWeatherFeed::AddItem(std::u16string_view key) {
  {
    std::lock_guard lock(m_items.Lock());
    m_items.Add(key);
  }
  std::lock_guard lock(m_finishLock);
  m_force = true;
}

bool CWeatherFeed::RemoveItem(std::u16string_view key) {
  std::lock_guard lock(m_items.Lock());
  m_items.Remove(key);
  return !m_items.Empty();
}

// Holding the finish lock keeps this from interleaving with Finish, so a request is ended by one
// of them, not both.
std::vector<CScanTag*> CWeatherFeed::FlushPending() {
  std::lock_guard lock(m_finishLock);
  std::vector<CScanTag*> ended;
  for (FeedRead& read : m_pending.TakeAll()) ended.push_back(read.request);
  return ended;
}

// Taking the change mark uses it up, so the caller must act on `changed`. Needs settings; Step
// checks them first.
std::uint32_t CWeatherFeed::PollInterval(bool& changed) {
  changed = m_settings->TakeChanged(m_feed);
  return m_settings->GetPollIntervalMs(m_feed);
}

FeedAnswers CWeatherFeed::Step(DWORD elapsedMs) {
  if (m_settings != nullptr && m_settings->IsEnabled(m_feed)) {
    bool changed = false;
    const std::uint32_t interval = PollInterval(changed);
    bool due = false;
    {
      std::lock_guard lock(m_finishLock);
      // The force adds up and stays set while the interval is 0.
      m_force = m_force || changed;
      m_sinceFetchMs += elapsedMs;
      // With an interval of 300,000 ms and steps of 10 ms, a fetch is due at the 30,000th step, or
      // at the next step when forced.
      due = interval != 0 && (m_sinceFetchMs >= interval || m_force);
      if (due) {
        // Reset before the fetch, so an item added while it runs sets the force again and gets a
        // fetch of its own. A due time is used up even if the device is disabled.
        m_force = false;
        m_sinceFetchMs = 0;
      }
    }
    if (due && m_device != nullptr && m_device->IsEnabled()) {
      CString failure;
      const FeedStatus status = Execute(failure);
      // Replaced one for one, so a CR LF pair becomes two blanks.
      failure.Replace(u'\r', u' ');
      failure.Replace(u'\n', u' ');
      std::lock_guard lock(m_finishLock);
      m_status = status;
      if (!failure.IsEmpty()) m_failureText = failure;
    }
  }
  return Finish();
}

ExchangeSettings CWeatherFeed::CurrentExchangeSettings() {
  ExchangeSettings settings = ServiceEndpoint();
  settings.port = static_cast<std::uint16_t>(m_settings->GetPort());
  if (m_device != nullptr) {
    // Negative values become 0 before the cast; -1 would otherwise turn into 4,294,967,295.
    settings.connectTimeoutS = static_cast<std::uint32_t>(std::max(m_device->GetConnectTimeout(), 0));
    settings.requestTimeoutMs = static_cast<DWORD>(std::max(m_device->GetRequestTimeout(), 0));
  }
  if (m_channel != nullptr) {
    DWORD adapter = kit::kNoAdapter;
    m_channel->GetNetworkAdapterInfo(&adapter);
    // 0 or all ones: the channel uses no particular adapter.
    settings.adapter = adapter == 0 ? kit::kNoAdapter : adapter;
  }
  return settings;
}

// Blocks the calling thread for the whole exchange. Without settings it returns NoConnection and
// leaves the failure text untouched.
FeedStatus CWeatherFeed::Execute(CString& failureText, bool fixedListType) {
  if (m_settings == nullptr) return FeedStatus::NoConnection;
  FeedQuery query = m_settings->Query(m_feed);
  if (fixedListType) query.listType = 0;
  if (m_channelProp != nullptr) query.serviceId = Text(m_channelProp->GetServiceId());
  FetchOwner owner;
  if (m_device != nullptr) owner.device = m_device->GetName();
  if (m_device != nullptr && m_device->GetParent() != nullptr) owner.channel = m_device->GetParent()->GetName();
  const kit::RequestAttempts attempts =
      m_device != nullptr ? kit::RequestAttempts::Of(*m_device) : kit::RequestAttempts();
  return ExecuteFetch(m_feed, query, CurrentExchangeSettings(), attempts, m_exchange, m_xml, m_items, owner,
                      failureText);
}

FeedAnswers CWeatherFeed::Finish() {
  // The settings record's lock ranks below the feed's.
  const bool enabled = m_settings != nullptr && m_settings->IsEnabled(m_feed);
  std::lock_guard finish(m_finishLock);
  FeedAnswers answers;
  // The count is taken once, so reads queued during the loop wait for the next call and the loop
  // stays bounded.
  for (std::size_t waiting = m_pending.Size(); waiting > 0; --waiting) {
    std::optional<FeedRead> read = m_pending.Pop();
    if (!read) break;
    // Tested before the status, so these reads end without data even after a failed fetch.
    if (!enabled || read->itemKey.empty()) {
      answers.noData.push_back(read->request);
      continue;
    }
    // Held until the value is copied, as the item pointer is good only while no other thread can
    // change the items.
    std::lock_guard items(m_items.Lock());
    CVariantValue* item = m_items.Find(read->itemKey);
    if (m_status == FeedStatus::Ok) {
      // Reset only when a read is answered; a good fetch with no read waiting does not end the run
      // of failures.
      m_reportedFailures = 0;
      m_deviceError = false;
      if (item == nullptr || item->vt == VT_EMPTY) {
        answers.noData.push_back(read->request);
      } else {
        read->request->value.Copy(*item);
        answers.updates.push_back(read->request);
      }
      continue;
    }
    // Status value 1 uses mask 1, value 3 uses mask 4. Reads in one call share the status, so only
    // the first can set the message.
    const std::uint32_t bit = 1u << (static_cast<unsigned>(m_status) - 1);
    if ((m_reportedFailures & bit) == 0) {
      answers.message = m_failureText;
      m_reportedFailures |= bit;
    }
    m_deviceError = SetsDeviceError(m_status);
    answers.failures.push_back(read->request);
  }
  answers.deviceError = m_deviceError;
  return answers;
}

}  // namespace nx::weather
