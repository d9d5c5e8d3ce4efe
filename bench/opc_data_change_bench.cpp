// Data changes delivered by the OPC server's groups to in-process clients: every tag changes,
// and each iteration lasts until the clients' IOPCDataCallback has received every change.
// Two shapes: 10 groups of 10,000 items and 1,000 groups of 10 items, all at 100 ms, each once
// with the OPC diagnostics capture off and once with it recording every callback. Reports item
// changes delivered per second and the process's CPU time per change.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/apartment.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_points.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_da.h"
#include "platform/registry/registry_store.h"
#include "server/opc/diagnostics/opc_diagnostics.h"
#include "server/opc/runtime_opc_module.h"
#include "server/opc/tests/changing_tag_database.h"
#include "server/opc/tests/data_callback_stub.h"
#include "server/opc/tests/fake_tag_database.h"
#include "server/opc/tests/temp_program_folder.h"

namespace {

using nx::com::ComPtr;

constexpr CLSID kServer{0x5C1D0A79, 0x1234, 0x4F00, {0x9A, 0x10, 0x00, 0x11, 0x22, 0x33, 0x44, 0x57}};
// Requested from AddGroup in milliseconds, so an iteration's wall time includes waiting for the
// groups' updates, not just the work of delivering.
constexpr DWORD kUpdateRate = 100;

// Counts the entries of every data change it receives.
class CountingCallback final : public nx::opc::testing::DataCallbackStub {
 public:
  HRESULT OnDataChange(DWORD, OPCHANDLE, HRESULT, HRESULT, DWORD count, OPCHANDLE*, VARIANT*, WORD*, FILETIME*,
                       HRESULT*) override {
    std::lock_guard lock(m_lock);
    // Adds up entries, not calls, so the total comes out the same however a group splits its items
    // over callbacks.
    m_received += count;
    m_changed.notify_all();
    return S_OK;
  }

  void WaitFor(std::uint64_t total) {
    std::unique_lock lock(m_lock);
    // The total is tested under the lock that OnDataChange holds while adding, so a delivery that
    // lands before the wait starts is not missed; a total already reached returns at once.
    m_changed.wait(lock, [&] { return m_received >= total; });
  }
  std::uint64_t Received() {
    std::lock_guard lock(m_lock);
    return m_received;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::uint64_t m_received = 0;
};

// A diagnostics capture whose autosave file lies in a folder of its own; recording from the start
// when asked.
struct BenchCapture {
  // The folder is declared before the diagnostics, so it exists before they are initialized and is
  // removed only after they are destroyed.
  explicit BenchCapture(bool capture) : folder("opc_data_change_bench") {
    diagnostics.Initialize({false, false, nx::opc::COpcDiagnostics::kHighestMaximum}, {});
    if (capture) diagnostics.StartCapture();
  }
  ~BenchCapture() { diagnostics.StopCapture(true); }

  nx::opc::testing::TempProgramFolder folder;
  nx::opc::COpcDiagnostics diagnostics;
};

// User plus system time of the whole process, so work done on threads other than the benchmark's
// is counted too.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Server {
  Server(int groups, int itemsPerGroup, bool capture) : trace(capture) {
    file = std::filesystem::temp_directory_path() / "opc_data_change_bench.reg";
    // A store file left by an earlier run would otherwise carry its contents into this one.
    std::filesystem::remove(file);
    const std::string narrow = file.string();
    nx::registry::UseStoreFile(std::u16string(narrow.begin(), narrow.end()));
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    module = std::make_unique<nx::opc::CRuntimeOpcModule>(kServer, false, tags, app, u"/opt/nexhost/nexhost",
                                                          nx::opc::ProgramVersion{1, 0, 0});
    // Installed before the module starts, and only a pointer is handed over: the capture has to
    // outlive the module, which the destructor releases first.
    module->RuntimeServices().InstallDiagnostics(&trace.diagnostics);
    module->Start();
    CoCreateInstance(kServer, nullptr, CLSCTX_SERVER, IID_IOPCServer, server.ReceiveVoid());
    tags.AddTags(u"T", itemsPerGroup);
    for (int i = 0; i < itemsPerGroup; ++i) ids.push_back(nx::opc::testing::ChangingTagDatabase::Name(u"T", i));
    for (const auto& id : ids) published.push_back(tags.Find(id));
    std::vector<OPCITEMDEF> definitions;
    // The definitions point into the strings of ids, which must not change while they are in use.
    // Each group gets the same definitions, so 1,000 groups of 10 items share 10 tags, and one
    // published value is due 1,000 times.
    for (int i = 0; i < itemsPerGroup; ++i)
      definitions.push_back(
          OPCITEMDEF{nullptr, ids[i].data(), TRUE, static_cast<OPCHANDLE>(i), 0, nullptr, VT_EMPTY, 0});
    for (int g = 0; g < groups; ++g) {
      OPCHANDLE handle = 0;
      DWORD revised = 0;
      ComPtr<IOPCItemMgt> group;
      server->AddGroup(nullptr, TRUE, kUpdateRate, static_cast<OPCHANDLE>(g), nullptr, nullptr, 0, &handle, &revised,
                       IID_IOPCItemMgt, reinterpret_cast<LPUNKNOWN*>(group.Receive()));
      OPCITEMRESULT* results = nullptr;
      HRESULT* errors = nullptr;
      group->AddItems(static_cast<DWORD>(definitions.size()), definitions.data(), &results, &errors);
      // The server allocates both arrays and the caller frees them.
      CoTaskMemFree(results);
      CoTaskMemFree(errors);
      ComPtr<IConnectionPointContainer> container;
      group->QueryInterface(IID_IConnectionPointContainer, container.ReceiveVoid());
      ComPtr<IConnectionPoint> point;
      container->FindConnectionPoint(IID_IOPCDataCallback, point.Receive());
      DWORD cookie = 0;
      // One callback object serves all the groups, so its count is the sum over them.
      point->Advise(&callback, &cookie);
      clientGroups.push_back(std::move(group));
    }
  }
  ~Server() {
    // Interface pointers go before the module, and the module before COM is closed. The callback,
    // being a member, is destroyed only after this body, so it outlives the groups connected to
    // it.
    clientGroups.clear();
    server.Reset();
    module.reset();
    CoUninitialize();
    std::filesystem::remove(file);
  }

  // Every tag gets a new value, published as a driver does, through the tag it holds; returns
  // when every group has delivered every item.
  void ChangeAll(LONG value) {
    // Taken before publishing: deliveries that arrived before the count was read would otherwise
    // be expected a second time, and the wait would not end. With 10 groups of 10,000 items the
    // target lies 100,000 above the current count.
    const std::uint64_t target = callback.Received() + ids.size() * clientGroups.size();
    for (const auto* tag : published) tags.PublishLong(*tag, value);
    callback.WaitFor(target);
  }

  std::filesystem::path file;
  nx::opc::testing::ChangingTagDatabase tags;
  BenchCapture trace;
  nx::opc::testing::FakeApplication app;
  std::unique_ptr<nx::opc::CRuntimeOpcModule> module;
  ComPtr<IOPCServer> server;
  CountingCallback callback;
  std::vector<std::u16string> ids;
  // Pointers into the tag database, which is declared earlier and so outlives them.
  std::vector<const nx::opc::testing::ChangingTagDatabase::Tag*> published;
  std::vector<ComPtr<IOPCItemMgt>> clientGroups;
};

void BM_DataChangesDelivered(benchmark::State& state) {
  const int groups = static_cast<int>(state.range(0));
  const int items = static_cast<int>(state.range(1));
  const bool capture = state.range(2) != 0;
  state.SetLabel(capture ? "capture on" : "capture off");
  Server server(groups, items, capture);
  LONG value = 0;
  // Delivered outside the timed loop and before the CPU reading, so neither includes set-up. The
  // value rises with each call, so each publication is a real change.
  server.ChangeAll(++value);  // first values
  const double cpuBefore = CpuSeconds();
  std::uint64_t changes = 0;
  for (auto _ : state) {
    server.ChangeAll(++value);
    // 100,000 per iteration for 10 groups of 10,000, and 10,000 for 1,000 groups of 10.
    changes += static_cast<std::uint64_t>(groups) * static_cast<std::uint64_t>(items);
  }
  const double cpu = CpuSeconds() - cpuBefore;
  state.counters["changes/s"] = benchmark::Counter(static_cast<double>(changes), benchmark::Counter::kIsRate);
  // For example, 0.2 CPU seconds over 2,000,000 changes gives 100 ns; the test avoids dividing by
  // zero if no iteration ran.
  state.counters["cpu_ns/change"] = changes != 0 ? cpu * 1e9 / static_cast<double>(changes) : 0;
}

// Rates use wall-clock time because the benchmark's thread spends much of an iteration blocked in
// WaitFor, which its own CPU time would not show.
BENCHMARK(BM_DataChangesDelivered)
    ->ArgNames({"groups", "items", "capture"})
    ->Args({10, 10000, 0})
    ->Args({10, 10000, 1})
    ->Args({1000, 10, 0})
    ->Args({1000, 10, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

}  // namespace
