#include "drivers/dbsim/odbc_common/device_access.h"

#include <new>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/data_sources.h"
#include "drivers/dbsim/odbc_common/device_prop.h"
#include "drivers/dbsim/odbc_common/strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::odbc_common {
namespace {

std::u16string KeyOf(const std::u16string& address) {
  std::u16string key = address;
  for (char16_t& c : key) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  return key;
}

}  // namespace

CDeviceAccess::CDeviceAccess(CDevice* device, COdbcDeviceProp* deviceProp, CChannel* channel,
                             COdbcChannelProp* channelProp)
    : m_device(device), m_deviceProp(deviceProp), m_channel(channel), m_channelProp(channelProp) {}

CDeviceAccess::~CDeviceAccess() { Stop(); }

bool CDeviceAccess::Start() {
  return m_worker.Start([this] { Worker(); });
}

void CDeviceAccess::Stop() {
  {
    std::lock_guard lock(m_stopLock);
    m_stop = true;
  }
  m_stopSignal.notify_all();
  m_worker.Join(INFINITE);
}

bool CDeviceAccess::WaitForStop(std::chrono::milliseconds time) {
  std::unique_lock lock(m_stopLock);
  return nx::sync::WaitOnTick(m_stopSignal, lock, static_cast<DWORD>(time.count()), [this] { return m_stop; });
}

bool CDeviceAccess::WaitInPass(std::chrono::milliseconds time) {
  std::unique_lock lock(m_stopLock);
  return nx::sync::WaitOnTick(m_stopSignal, lock, static_cast<DWORD>(time.count()),
                              [this] { return m_stop || m_draining.load() > 0; });
}

bool CDeviceAccess::Stopping() const {
  std::lock_guard lock(m_stopLock);
  return m_stop;
}

void CDeviceAccess::Worker() {
  Run();
  std::lock_guard lock(m_processing);
  Close();
}

void CDeviceAccess::Run() {
  while (!Stopping()) {
    Process();
    if (WaitForStop(std::chrono::milliseconds(std::max(m_deviceProp->GetQueryInterval(), 1)))) return;
  }
}

CAccessTag* CDeviceAccess::AddTag(const std::u16string& address) {
  std::lock_guard lock(m_tagsLock);
  auto& tag = m_tags[KeyOf(address)];
  if (tag == nullptr) {
    tag = std::make_unique<CAccessTag>();
    tag->address = address;
  }
  ++tag->references;
  return tag.get();
}

void CDeviceAccess::RemoveTag(CAccessTag* tag) {
  bool close = false;
  {
    std::lock_guard lock(m_tagsLock);
    const auto found = m_tags.find(KeyOf(tag->address));
    if (found == m_tags.end() || found->second.get() != tag || --tag->references > 0) return;
    m_tags.erase(found);
    close = m_tags.empty();
  }
  if (close && ClosesWhenLastTagGoes()) {
    // A pass may wait for the data source: its end closes the connection instead.
    std::unique_lock lock(m_processing, std::try_to_lock);
    if (lock.owns_lock()) {
      Close();
    } else {
      m_closePending = true;
    }
  }
}

std::unique_lock<nx::sync::OrderedMutex> CDeviceAccess::LockForPass() {
  std::unique_lock lock(m_processing);
  if (m_closePending.exchange(false) && TagCount() == 0) Close();
  return lock;
}

bool CDeviceAccess::PassEnding() const { return m_draining.load() > 0 || Stopping(); }

std::vector<CScanTag*> CDeviceAccess::TakeRequests(std::size_t count) {
  std::vector<CScanTag*> records;
  records.reserve(count);
  while (records.size() < count) {
    CScanTag* record = PopRequest();
    if (record == nullptr) break;
    records.push_back(record);
  }
  return records;
}

std::size_t CDeviceAccess::TagCount() {
  std::lock_guard lock(m_tagsLock);
  return m_tags.size();
}

bool CDeviceAccess::Queue(CScanTag* record) { return m_queue.Push(record); }

CScanTag* CDeviceAccess::PopRequest() { return m_queue.Pop().value_or(nullptr); }

void CDeviceAccess::Drain() {
  {
    // A pass that runs gives its requests back without serving them, and stops waiting.
    std::lock_guard lock(m_stopLock);
    ++m_draining;
  }
  m_stopSignal.notify_all();
  {
    std::lock_guard lock(m_processing);
    while (CScanTag* record = PopRequest()) FwReleaseRequest(record);
  }
  --m_draining;
}

const WCHAR* CDeviceAccess::DeviceName() { return m_device->GetName(); }

const WCHAR* CDeviceAccess::ChannelName() { return m_channel != nullptr ? m_channel->GetName() : u""; }

void CDeviceAccess::ClearReport(CScanTag& record) { TagFields<OdbcTagFields>(record).lastMessageId = 0; }

bool CDeviceAccess::Connect() {
  const auto report = [this](UINT id, const auto&... args) {
    if (!m_connectFailureReported || RepeatsFailureReports()) FwLogMessage(id, ChannelName(), args...);
    m_connectFailureReported = true;
    return false;
  };
  try {
    // The login's texts reach the driver manager as separate arguments, never parsed out
    // of a connect string, so no character of a name or password can add a keyword.
    if (!OpenConnection(m_connection, m_channelProp->GetSettings()))
      return report(strings::kConnectFailed, m_connection.LastError().c_str());
    m_connectFailureReported = false;
    return true;
  } catch (const std::bad_alloc&) {
    return report(strings::kConnectOutOfMemory);
  }
}

void CDeviceAccess::Close() { m_connection.Close(); }

}  // namespace nx::odbc_common
