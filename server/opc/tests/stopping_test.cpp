// Client calls that meet the server's stop: every call that asks between its items whether the
// server still runs gives up cleanly when a stop begins during it, and the stop ends within its
// bound however many clients keep reading, writing and refreshing.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string_view>
#include <thread>

#include "platform/opc/opc_common.h"
#include "server/opc/server_state.h"
#include "server/opc/tests/group_clients.h"
#include "server/opc/tests/group_fixture.h"

namespace nx::opc::testing {
namespace {

using com::ComPtr;

constexpr DWORD kWaitPeriod = 1000;

// A call or stop that does not end within the stop's bound has left threads waiting on each
// other: nothing can be cleaned up after it, so the test program ends here.
template <typename T>
void ExpectWithinBound(std::future<T>& done, const char* what) {
  if (done.wait_for(std::chrono::milliseconds(kWaitPeriod)) == std::future_status::ready) return;
  ADD_FAILURE() << what << ": not ended within " << kWaitPeriod << " ms";
  std::fprintf(stderr, "%s hangs: ending the test program\n", what);
  std::fflush(stderr);
  std::_Exit(1);
}

class StoppingTest : public GroupTest {
 protected:
  StoppingTest() {
    module->DaSettings().SetShutdownWaitPeriod(kWaitPeriod);
    tags.AddTags(u"T", 2);
    tags.AnswerReadsWith(5);
    tags.CompleteWrites();
  }
  ~StoppingTest() override { server.Reset(); }

  // A stop of the module on a thread of its own; returns once the server has left the running
  // state, a little later, so that a thread that would wait for a lock this call holds has got
  // there.
  std::future<void> StopNow() {
    std::future<void> stop = std::async(std::launch::async, [this] { module->Stop(false); });
    while (GetServerState() == OPC_STATUS_RUNNING) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return stop;
  }
};

// One item management or asynchronous call on a group with the items T0 and T1; the stop begins
// in the tag database's first call for the first item.
struct StoppedCall {
  const char* name;
  HRESULT expected;
  std::function<HRESULT(IOPCItemMgt&, const std::vector<OPCHANDLE>&)> call;
};

template <typename I>
ComPtr<I> Part(IUnknown& group, REFIID iid) {
  ComPtr<I> part;
  EXPECT_EQ(group.QueryInterface(iid, part.ReceiveVoid()), S_OK);
  return part;
}

// The definitions of the active items T0 and T1 (client handles 1 and 2).
std::array<OPCITEMDEF, 2> TwoItems() {
  return {OPCITEMDEF{nullptr, const_cast<LPWSTR>(u"T0"), TRUE, 1, 0, nullptr, VT_EMPTY, 0},
          OPCITEMDEF{nullptr, const_cast<LPWSTR>(u"T1"), TRUE, 2, 0, nullptr, VT_EMPTY, 0}};
}

HRESULT FreeErrors(HRESULT result, HRESULT* errors) {
  CoTaskMemFree(errors);
  return result;
}

const StoppedCall kStoppedCalls[] = {
    {"AddItems", E_FAIL,
     [](IOPCItemMgt& items, const std::vector<OPCHANDLE>&) {
       auto definitions = TwoItems();
       OPCITEMRESULT* results = nullptr;
       HRESULT* errors = nullptr;
       const HRESULT result = items.AddItems(2, definitions.data(), &results, &errors);
       CoTaskMemFree(results);
       return FreeErrors(result, errors);
     }},
    {"ValidateItems", E_FAIL,
     [](IOPCItemMgt& items, const std::vector<OPCHANDLE>&) {
       auto definitions = TwoItems();
       OPCITEMRESULT* results = nullptr;
       HRESULT* errors = nullptr;
       const HRESULT result = items.ValidateItems(2, definitions.data(), FALSE, &results, &errors);
       CoTaskMemFree(results);
       return FreeErrors(result, errors);
     }},
    {"RemoveItems", S_FALSE,
     [](IOPCItemMgt& items, const std::vector<OPCHANDLE>& handles) {
       HRESULT* errors = nullptr;
       const HRESULT result = items.RemoveItems(2, const_cast<OPCHANDLE*>(handles.data()), &errors);
       EXPECT_EQ(errors != nullptr ? errors[1] : S_OK, E_FAIL) << "the items after the stop fail";
       return FreeErrors(result, errors);
     }},
    {"SetActiveState", E_FAIL,
     [](IOPCItemMgt& items, const std::vector<OPCHANDLE>& handles) {
       HRESULT* errors = nullptr;
       return FreeErrors(items.SetActiveState(2, const_cast<OPCHANDLE*>(handles.data()), FALSE, &errors), errors);
     }},
    {"SetDatatypes", E_FAIL,
     [](IOPCItemMgt& items, const std::vector<OPCHANDLE>& handles) {
       VARTYPE types[2] = {VT_R8, VT_R8};
       HRESULT* errors = nullptr;
       return FreeErrors(items.SetDatatypes(2, const_cast<OPCHANDLE*>(handles.data()), types, &errors), errors);
     }},
    {"IOPCAsyncIO2::Read", E_FAIL,
     [](IOPCItemMgt& items, const std::vector<OPCHANDLE>& handles) {
       DWORD cancelId = 0;
       HRESULT* errors = nullptr;
       return FreeErrors(Part<IOPCAsyncIO2>(items, IID_IOPCAsyncIO2)
                             ->Read(2, const_cast<OPCHANDLE*>(handles.data()), 1, &cancelId, &errors),
                         errors);
     }},
    {"IOPCAsyncIO3::ReadMaxAge", E_FAIL,
     [](IOPCItemMgt& items, const std::vector<OPCHANDLE>& handles) {
       DWORD maxAges[2] = {0, 0};
       DWORD cancelId = 0;
       HRESULT* errors = nullptr;
       return FreeErrors(Part<IOPCAsyncIO3>(items, IID_IOPCAsyncIO3)
                             ->ReadMaxAge(2, const_cast<OPCHANDLE*>(handles.data()), maxAges, 1, &cancelId, &errors),
                         errors);
     }},
    {"IOPCAsyncIO2::Write", E_FAIL,
     [](IOPCItemMgt& items, const std::vector<OPCHANDLE>& handles) {
       VARIANT values[2] = {LongValue(1), LongValue(2)};
       DWORD cancelId = 0;
       HRESULT* errors = nullptr;
       return FreeErrors(Part<IOPCAsyncIO2>(items, IID_IOPCAsyncIO2)
                             ->Write(2, const_cast<OPCHANDLE*>(handles.data()), values, 1, &cancelId, &errors),
                         errors);
     }},
    {"IOPCAsyncIO3::WriteVQT", E_FAIL,
     [](IOPCItemMgt& items, const std::vector<OPCHANDLE>& handles) {
       OPCITEMVQT values[2]{};
       values[0].vDataValue = LongValue(1);
       values[1].vDataValue = LongValue(2);
       DWORD cancelId = 0;
       HRESULT* errors = nullptr;
       return FreeErrors(Part<IOPCAsyncIO3>(items, IID_IOPCAsyncIO3)
                             ->WriteVQT(2, const_cast<OPCHANDLE*>(handles.data()), values, 1, &cancelId, &errors),
                         errors);
     }},
    {"IOPCAsyncIO2::Refresh2", E_FAIL,
     [](IOPCItemMgt& items, const std::vector<OPCHANDLE>&) {
       DWORD cancelId = 0;
       return Part<IOPCAsyncIO2>(items, IID_IOPCAsyncIO2)->Refresh2(OPC_DS_DEVICE, 1, &cancelId);
     }},
    {"IOPCAsyncIO3::RefreshMaxAge", E_FAIL,
     [](IOPCItemMgt& items, const std::vector<OPCHANDLE>&) {
       DWORD cancelId = 0;
       return Part<IOPCAsyncIO3>(items, IID_IOPCAsyncIO3)->RefreshMaxAge(0, 1, &cancelId);
     }},
};

TEST_F(StoppingTest, EveryCallGivesUpWhenTheServerStopsDuringItsItems) {
  RecordingCallback callback;
  for (const StoppedCall& c : kStoppedCalls) {
    SCOPED_TRACE(c.name);
    if (!server) {
      module->Start();
      ASSERT_EQ(CoCreateInstance(kGroupTestServer, nullptr, CLSCTX_SERVER, IID_IOPCServer, server.ReceiveVoid()), S_OK);
    }
    auto group = AddGroup<IOPCItemMgt>(u"Stopped");
    std::vector<OPCHANDLE> handles;
    if (std::string_view(c.name) != "AddItems") {
      ASSERT_EQ(AddItems(group.Get(), {u"T0", u"T1"}, handles), S_OK);
    }
    AdviseCallback(group.Get(), &callback);
    std::future<void> stop;
    tags.OnNextCall([&] { stop = StopNow(); });
    std::future<HRESULT> call = std::async(std::launch::async, [&] { return c.call(*group.Get(), handles); });
    ExpectWithinBound(call, c.name);
    EXPECT_EQ(call.get(), c.expected);
    ASSERT_TRUE(stop.valid()) << "the call reached no item";
    ExpectWithinBound(stop, "the stop");
    group.Reset();
    server.Reset();
  }
}

TEST_F(StoppingTest, ARefusedTemporaryActivationEndsTheReadWithoutHoldingTheQueue) {
  RecordingCallback callback;
  auto group = AddGroup<IOPCItemMgt>(u"Inactive");
  std::vector<OPCHANDLE> handles;
  ASSERT_EQ(AddItems(group.Get(), {u"T0", u"T1"}, handles), S_OK);
  HRESULT* errors = nullptr;
  ASSERT_EQ(group->SetActiveState(2, handles.data(), FALSE, &errors), S_OK);
  CoTaskMemFree(errors);
  AdviseCallback(group.Get(), &callback);
  auto io = Part<IOPCAsyncIO2>(*group.Get(), IID_IOPCAsyncIO2);
  tags.refuseActivation = true;
  // The refusal comes once the queue's worker, which has the call's request to look at, is
  // waiting for the group's item lock.
  tags.OnNextCall([] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); });
  std::future<HRESULT> read = std::async(std::launch::async, [&] {
    DWORD cancelId = 0;
    HRESULT* readErrors = nullptr;
    return FreeErrors(io->Read(2, handles.data(), 1, &cancelId, &readErrors), readErrors);
  });
  ExpectWithinBound(read, "the refused read");
  EXPECT_EQ(read.get(), E_FAIL);
  tags.refuseActivation = false;
  std::future<void> stop = std::async(std::launch::async, [this] { module->Stop(false); });
  ExpectWithinBound(stop, "the stop");
  io.Reset();
  group.Reset();
  server.Reset();  // the group goes before the callback
}

// A client with one group of the items T0 and T1 that reads, writes and refreshes
// asynchronously on a thread of its own until it is told to end. A client that accepted the
// shutdown notice lets its server go and goes on with its group.
class BusyClient final : public IOPCShutdown {
 public:
  explicit BusyClient(bool accepting) : m_accepting(accepting) {}
  ~BusyClient() { End(); }

  bool Connect(const CLSID& clsid) {
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IOPCServer, m_server.ReceiveVoid()))) return false;
    if (m_accepting) {
      ComPtr<IConnectionPointContainer> container;
      ComPtr<IConnectionPoint> point;
      DWORD cookie = 0;
      if (FAILED(m_server->QueryInterface(IID_IConnectionPointContainer, container.ReceiveVoid())) ||
          FAILED(container->FindConnectionPoint(IID_IOPCShutdown, point.Receive())) ||
          FAILED(point->Advise(static_cast<IOPCShutdown*>(this), &cookie)))
        return false;
    }
    OPCHANDLE handle = 0;
    DWORD revised = 0;
    if (FAILED(m_server->AddGroup(nullptr, TRUE, 100, 0, nullptr, nullptr, 0, &handle, &revised, IID_IOPCItemMgt,
                                  reinterpret_cast<LPUNKNOWN*>(m_items.Receive()))))
      return false;
    auto definitions = TwoItems();
    OPCITEMRESULT* results = nullptr;
    HRESULT* errors = nullptr;
    if (m_items->AddItems(2, definitions.data(), &results, &errors) != S_OK) return false;
    m_handles = {results[0].hServer, results[1].hServer};
    CoTaskMemFree(results);
    CoTaskMemFree(errors);
    if (FAILED(m_items->QueryInterface(IID_IOPCAsyncIO2, m_io.ReceiveVoid()))) return false;
    AdviseCallback(m_items.Get(), &m_callback);
    return true;
  }
  void Begin() {
    m_thread = std::thread([this] { Run(); });
  }
  // Tells the thread to end after its current call.
  void Finish() { m_end = true; }
  void End() {
    Finish();
    if (m_thread.joinable()) m_thread.join();
    m_io.Reset();
    m_items.Reset();
    m_server.Reset();
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IOPCShutdown) return E_NOINTERFACE;
    *object = static_cast<IOPCShutdown*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT ShutdownRequest(LPCWSTR) override {
    m_server.Reset();
    return S_OK;
  }

 private:
  void Run() {
    for (unsigned n = 0; !m_end; ++n) {
      DWORD cancelId = 0;
      HRESULT* errors = nullptr;
      switch (n % 4) {
        case 0:
          m_io->Read(2, m_handles.data(), n, &cancelId, &errors);
          break;
        case 1: {
          VARIANT values[2] = {LongValue(static_cast<LONG>(n)), LongValue(1)};
          m_io->Write(2, m_handles.data(), values, n, &cancelId, &errors);
          break;
        }
        case 2:
          m_io->Refresh2(OPC_DS_DEVICE, n, &cancelId);
          break;
        default:
          m_io->Refresh2(OPC_DS_CACHE, n, &cancelId);
          break;
      }
      CoTaskMemFree(errors);
      // A pause now and then, so that twenty clients leave the machine to the server.
      if (n % 8 == 7) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  const bool m_accepting;
  RecordingCallback m_callback;
  ComPtr<IOPCServer> m_server;
  ComPtr<IOPCItemMgt> m_items;
  ComPtr<IOPCAsyncIO2> m_io;
  std::vector<OPCHANDLE> m_handles;
  std::atomic<bool> m_end{false};
  std::thread m_thread;
};

TEST_F(StoppingTest, BusyClientsNeverHoldTheStopBeyondItsWaitPeriod) {
  constexpr int kClients = 20;
  constexpr int kStops = 50;
  server.Reset();
  for (int round = 0; round < kStops; ++round) {
    SCOPED_TRACE(round);
    if (round > 0) module->Start();
    // Every other round the clients accept the shutdown notice (and go on reading); the others
    // never asked for it and are cut off at once.
    const bool accepting = round % 2 == 0;
    std::vector<std::unique_ptr<BusyClient>> clients;
    for (int i = 0; i < kClients; ++i) {
      clients.push_back(std::make_unique<BusyClient>(accepting));
      ASSERT_TRUE(clients.back()->Connect(kGroupTestServer));
    }
    for (auto& client : clients) client->Begin();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::future<void> stop = std::async(std::launch::async, [this] { module->Stop(false); });
    ExpectWithinBound(stop, "the stop");
    for (auto& client : clients) client->Finish();
    for (auto& client : clients) client->End();
  }
}

}  // namespace
}  // namespace nx::opc::testing
