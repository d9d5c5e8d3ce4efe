// Log groups and a data source of the tests: a group records the calls it receives (and on
// which thread Service runs), subscribes to its data source on Start and, when given a data
// source, runs one statement on it per Service.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "plugins/tablogger/runtime/data_source.h"
#include "plugins/tablogger/runtime/runtime_executive.h"
#include "plugins/tablogger/runtime/runtime_log_group.h"

namespace nx::tablogger::test {

// A data source that never answers: each call waits out its time-out, or, when told to
// ignore time-outs, until released.
class SilentDataSource final : public DataSource {
 public:
  explicit SilentDataSource(bool ignoreTimeouts = false) : m_ignoreTimeouts(ignoreTimeouts) {}
  bool Login(std::chrono::milliseconds timeout) override { return Hang(timeout); }
  bool Execute(const std::u16string&, std::chrono::milliseconds timeout) override { return Hang(timeout); }
  void Release();
  bool IsCalled() const { return m_called.load(); }

 private:
  bool Hang(std::chrono::milliseconds timeout);
  bool m_ignoreTimeouts;
  std::atomic<bool> m_called{false};
  std::mutex m_lock;
  std::condition_variable m_released;
  bool m_free = false;
};

// What happened to the groups, in order: "<name>.<call>".
class CallRecord {
 public:
  void Add(std::u16string entry);
  std::vector<std::u16string> Entries();
  void Clear();

 private:
  std::mutex m_lock;
  std::vector<std::u16string> m_entries;
};

class FakeLogGroup final : public RuntimeLogGroup, public std::enable_shared_from_this<FakeLogGroup> {
 public:
  FakeLogGroup(std::u16string name, std::u16string dataSourceName, CallRecord& record,
               RuntimeExecutive* runtime = nullptr);

  bool Initialize() override;
  bool Start() override;
  bool IsTriggered() const override { return triggered.load(); }
  bool IsEnabled() const override { return enabled.load(); }
  void Uninitialize() override;
  void Stop() override;
  std::u16string GetName() const override { return m_name; }
  void Service() override;
  bool WantsPassAtOnce() const override { return false; }
  void OnSubscribeComplete() override;
  void OnUnsubscribeComplete() override;

  // Subscribes to a manager directly (without a runtime).
  bool SubscribeTo(const std::shared_ptr<CSubscriptionManager>& manager);
  std::vector<std::thread::id> ServiceThreads();

  std::atomic<bool> triggered{false};
  std::atomic<bool> enabled{true};
  std::shared_ptr<DataSource> dataSource;  // called once per Service when set

 private:
  std::u16string m_name;
  std::u16string m_dataSourceName;
  CallRecord& m_record;
  RuntimeExecutive* m_runtime;
  std::weak_ptr<CSubscriptionManager> m_manager;  // the manager owns its groups
  std::mutex m_lock;
  std::vector<std::thread::id> m_serviceThreads;
};

// Waits up to `limit` for the condition; true when it came.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace nx::tablogger::test
