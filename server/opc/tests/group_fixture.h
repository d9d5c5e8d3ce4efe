// An in-process OPC client of the server module over a tag database whose tags change on
// demand: the server object, its groups and items, a recording data callback, and an update
// clock that runs the groups' passes one at a time.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/apartment.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_points.h"
#include "platform/com/data_object.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_da.h"
#include "platform/opc/opc_errors.h"
#include "server/opc/groups/update_signals.h"
#include "server/opc/runtime_opc_module.h"
#include "server/opc/tests/changing_tag_database.h"
#include "server/opc/tests/data_callback_stub.h"
#include "server/opc/tests/fake_tag_database.h"
#include "server/opc/tests/test_registry_file.h"

namespace nx::opc::testing {

// Runs the OPC server module inside the test process and plays its client: GroupTest starts the
// module over a changeable tag database and creates the server through COM, and AddGroup and
// AddItems build on that. A published value travels through a group's update thread to
// RecordingCallback, which stores it under a lock for the test thread to wait for and read.
// ManualClock replaces the update threads' timed waits once a test installs it, so both sides run
// in step. Groups must be gone before the clock and callback they use.
inline constexpr CLSID kGroupTestServer{0x5C1D0A78, 0x1234, 0x4F00, {0x9A, 0x10, 0x00, 0x11, 0x22, 0x33, 0x44, 0x56}};

// Time-outs happen only when the test ticks; each tick waits until the woken threads are
// waiting again, so a tick is exactly one pass of every group.
class ManualClock final : public UpdateClock {
 public:
  // Called on an update thread with the lock held. True means signalled, false a time-out; the
  // signal is tested first, so it wins over a tick.
  bool Wait(std::unique_lock<nx::sync::OrderedMutex>& lock, std::condition_variable_any& changed, DWORD,
            const std::function<bool()>& signalled) override {
    // Taken before the thread counts as waiting. Tick moves the number only after seeing the
    // thread in m_waiting, so a tick can't slip in ahead of this copy and be lost.
    const unsigned ticks = m_ticks;
    ++m_waiting;
    bool result = true;
    while (!signalled()) {
      if (m_ticks != ticks) {
        result = false;
        break;
      }
      // Tick doesn't notify, so the counter is looked at again every millisecond. The lock is free
      // meanwhile, which lets other threads raise the signal.
      changed.wait_for(lock, std::chrono::milliseconds(1));
    }
    // Lowered before m_waits grows: when Tick sees the new count, its second WaitUntilWaiting
    // can't mistake the finished wait for the next one.
    --m_waiting;
    ++m_waits;
    return result;
  }
  // One time-out for the `threads` waiting update threads.
  void Tick(unsigned threads = 1) {
    WaitUntilWaiting(threads);
    // With 5 waits ended and one thread, the tick is over when the count reaches 6 and the thread
    // waits again.
    const unsigned before = m_waits;
    ++m_ticks;
    while (m_waits < before + threads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    WaitUntilWaiting(threads);
  }
  // A new group's thread has taken the wake-up of its first update rate and waits again.
  void Settle() {
    while (m_waits < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // m_waits never goes back, so Settle is meant for the first group on a clock.
    WaitUntilWaiting(1);
  }
  void WaitUntilWaiting(unsigned threads) {
    while (m_waiting < threads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

 private:
  std::atomic<unsigned> m_ticks{0};
  std::atomic<unsigned> m_waiting{0};
  std::atomic<unsigned> m_waits{0};
};

// What one OnDataChange carried.
struct DataChange {
  OPCHANDLE group = 0;
  HRESULT masterQuality = S_OK;
  HRESULT masterError = S_OK;
  // Entry i of each list belongs to the same item; all are empty for a keep-alive.
  std::vector<OPCHANDLE> handles;
  std::vector<LONG> values;
  std::vector<VARTYPE> types;
  std::vector<WORD> qualities;
  std::vector<HRESULT> errors;
};

class RecordingCallback final : public DataCallbackStub {
 public:
  HRESULT OnDataChange(DWORD, OPCHANDLE group, HRESULT masterQuality, HRESULT masterError, DWORD count,
                       OPCHANDLE* handles, VARIANT* values, WORD* qualities, FILETIME*, HRESULT* errors) override {
    DataChange change{group, masterQuality, masterError, {}, {}, {}, {}, {}};
    for (DWORD i = 0; i < count; ++i) {
      change.handles.push_back(handles[i]);
      // Other types are recorded as 0, and the type list tells them from a real 0.
      change.values.push_back(values[i].vt == VT_I4 ? values[i].lVal : 0);
      change.types.push_back(values[i].vt);
      change.qualities.push_back(qualities[i]);
      change.errors.push_back(errors[i]);
    }
    // Runs before the lock is taken and the change stored: the hook may call Count or Changes, and
    // when WaitFor(n) succeeds the nth hook has returned.
    if (onChange) onChange(change);
    std::lock_guard lock(m_lock);
    m_changes.push_back(std::move(change));
    m_changed.notify_all();
    return S_OK;
  }

  // Waits up to 10 s for `count` callbacks in all.
  bool WaitFor(std::size_t count) {
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_changes.size() >= count; });
  }
  std::vector<DataChange> Changes() {
    std::lock_guard lock(m_lock);
    return m_changes;
  }
  std::size_t Count() {
    std::lock_guard lock(m_lock);
    return m_changes.size();
  }

  // Runs inside OnDataChange on the update thread.
  std::function<void(const DataChange&)> onChange;

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<DataChange> m_changes;
};

class GroupTest : public ::testing::Test {
 protected:
  GroupTest() {
    ResetProcessStateForTest();  // the module is the first of a process
    m_file = UseTestRegistryFile("opc_group_");
    app.strings[CRuntimeOpcModule::kVendorString] = u"Nexhost Vendor";
    app.strings[CRuntimeOpcModule::kProgIdString] = u"Nexhost.OPC.GroupTest";
    app.strings[CRuntimeOpcModule::kDescriptionString] = u"Nexhost OPC group test server";
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    module = std::make_unique<CRuntimeOpcModule>(kGroupTestServer, false, tags, app, u"/opt/nexhost/nexhost",
                                                 ProgramVersion{3, 14, 159});
    module->Start();
    // The server is asked for by its class id, as a client would, so the module has to be started
    // first.
    EXPECT_EQ(CoCreateInstance(kGroupTestServer, nullptr, CLSCTX_SERVER, IID_IOPCServer, server.ReceiveVoid()), S_OK);
  }
  ~GroupTest() override {
    // The client's reference goes before the module, and COM closes after both.
    server.Reset();
    module.reset();
    SetUpdateClockForTest(nullptr);
    CoUninitialize();
    std::filesystem::remove(m_file);
  }

  template <typename I = IOPCGroupStateMgt2>
  com::ComPtr<I> AddGroup(const char16_t* name, DWORD rate = 1000, BOOL active = TRUE, OPCHANDLE* handle = nullptr,
                          OPCHANDLE clientGroup = 0x77) {
    OPCHANDLE serverHandle = 0;
    DWORD revised = 0;
    com::ComPtr<I> group;
    // Two interfaces are supported: for a type other than IOPCGroupStateMgt2 the group is asked
    // for IOPCItemMgt.
    const REFIID iid = std::is_same_v<I, IOPCGroupStateMgt2> ? IID_IOPCGroupStateMgt2 : IID_IOPCItemMgt;
    // Accepts success codes other than S_OK.
    EXPECT_TRUE(SUCCEEDED(server->AddGroup(name, active, rate, clientGroup, nullptr, nullptr, 0, &serverHandle,
                                           &revised, iid, reinterpret_cast<LPUNKNOWN*>(group.Receive()))));
    if (handle != nullptr) *handle = serverHandle;
    return group;
  }

  template <typename I, typename Source>
  static com::ComPtr<I> As(const com::ComPtr<Source>& source, REFIID iid) {
    com::ComPtr<I> result;
    EXPECT_EQ(source->QueryInterface(iid, result.ReceiveVoid()), S_OK);
    return result;
  }

  // Adds the items and returns their server handles (0 for a failed one) and errors.
  HRESULT AddItems(IOPCItemMgt* items, const std::vector<std::u16string>& ids, std::vector<OPCHANDLE>& handles,
                   std::vector<HRESULT>* errorsOut = nullptr, VARTYPE requested = VT_EMPTY,
                   const char16_t* accessPath = nullptr, OPCHANDLE firstClient = 1) {
    std::vector<OPCITEMDEF> definitions(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // The definitions borrow the id strings, which must outlive the call. Client handles count
      // up from firstClient, so T0 and T1 get 1 and 2 by default.
      definitions[i] = OPCITEMDEF{const_cast<LPWSTR>(accessPath),
                                  const_cast<LPWSTR>(ids[i].c_str()),
                                  TRUE,
                                  static_cast<OPCHANDLE>(firstClient + i),
                                  0,
                                  nullptr,
                                  requested,
                                  0};
    }
    OPCITEMRESULT* results = nullptr;
    HRESULT* errors = nullptr;
    const HRESULT result = items->AddItems(static_cast<DWORD>(ids.size()), definitions.data(), &results, &errors);
    handles.clear();
    // Leaves handles empty when there are no results. errorsOut is added to, not cleared.
    if (results == nullptr) return result;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      handles.push_back(results[i].hServer);
      if (errorsOut != nullptr) errorsOut->push_back(errors[i]);
    }
    CoTaskMemFree(results);
    CoTaskMemFree(errors);
    return result;
  }

  ChangingTagDatabase tags;
  FakeApplication app;
  std::unique_ptr<CRuntimeOpcModule> module;
  com::ComPtr<IOPCServer> server;

 private:
  std::filesystem::path m_file;
};

}  // namespace nx::opc::testing
