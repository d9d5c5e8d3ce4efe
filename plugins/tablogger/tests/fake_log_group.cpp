/*
 * Plays a data source that hangs and a log group that notes its calls in a record shared between
 * groups. Start finds the data source's manager through the runtime and subscribes the group to
 * it; Uninitialize unsubscribes if the manager still exists. Service notes its thread, then runs a
 * statement on the data source when there is one. Each object guards its own lists with a mutex,
 * and readers get copies, so a test can look while other threads add entries.
 */
#include "plugins/tablogger/tests/fake_log_group.h"

#include <utility>

namespace nx::tablogger::test {

// Marks the call before waiting, so a test can see it while it still hangs. The predicate catches
// a release that came before the wait; as m_free is not reset, later calls return at once. The
// result is false even after a release.
bool SilentDataSource::Hang(std::chrono::milliseconds timeout) {
  m_called.store(true);
  std::unique_lock lock(m_lock);
  if (m_ignoreTimeouts) {
    m_released.wait(lock, [this] { return m_free; });
  } else {
    m_released.wait_for(lock, timeout, [this] { return m_free; });
  }
  return false;
}

void SilentDataSource::Release() {
  {
    std::lock_guard lock(m_lock);
    m_free = true;
  }
  m_released.notify_all();
}

void CallRecord::Add(std::u16string entry) {
  std::lock_guard lock(m_lock);
  m_entries.push_back(std::move(entry));
}

std::vector<std::u16string> CallRecord::Entries() {
  std::lock_guard lock(m_lock);
  return m_entries;
}

void CallRecord::Clear() {
  std::lock_guard lock(m_lock);
  m_entries.clear();
}

FakeLogGroup::FakeLogGroup(std::u16string name, std::u16string dataSourceName, CallRecord& record,
                           RuntimeExecutive* runtime)
    : m_name(std::move(name)), m_dataSourceName(std::move(dataSourceName)), m_record(record), m_runtime(runtime) {}

bool FakeLogGroup::Initialize() {
  m_record.Add(m_name + u".Initialize");
  if (m_runtime != nullptr) m_runtime->AddNamespaceItem(m_name, u"_Enabled", DATATYPE_LONG, true);
  return true;
}

// The call is recorded even when there is no runtime, in which case the start fails.
bool FakeLogGroup::Start() {
  m_record.Add(m_name + u".Start");
  return m_runtime != nullptr &&
         SubscribeTo(m_runtime->GetDataSources().GetDataSource(m_dataSourceName, std::chrono::milliseconds(10)));
}

// shared_from_this needs the group to be held by a shared_ptr already.
bool FakeLogGroup::SubscribeTo(const std::shared_ptr<CSubscriptionManager>& manager) {
  m_manager = manager;
  return manager->Subscribe(shared_from_this());
}

void FakeLogGroup::Uninitialize() {
  m_record.Add(m_name + u".Uninitialize");
  if (const auto manager = m_manager.lock()) manager->Unsubscribe(m_name);
}

void FakeLogGroup::Stop() { m_record.Add(m_name + u".Stop"); }

void FakeLogGroup::Service() {
  {
    std::lock_guard lock(m_lock);
    m_serviceThreads.push_back(std::this_thread::get_id());
  }
  m_record.Add(m_name + u".Service");
  // Runs outside m_lock, so a hanging statement does not block ServiceThreads.
  if (dataSource != nullptr) dataSource->Execute(u"INSERT", kQueryTimeout);
}

void FakeLogGroup::OnSubscribeComplete() { m_record.Add(m_name + u".OnSubscribeComplete"); }

void FakeLogGroup::OnUnsubscribeComplete() { m_record.Add(m_name + u".OnUnsubscribeComplete"); }

std::vector<std::thread::id> FakeLogGroup::ServiceThreads() {
  std::lock_guard lock(m_lock);
  return m_serviceThreads;
}

}  // namespace nx::tablogger::test
