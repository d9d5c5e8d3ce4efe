// Advise updates per second to one DDE conversation with 2,000 CF_TEXT items: each iteration
// changes every item's value, runs advise sweeps on the server's thread until the client of
// another instance has taken all 2,000 updates.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/dde/tests/dde_test_support.h"
#include "platform/resources/string_table.h"
#include "server/dde/dde_server.h"
#include "server/dde/dde_server_thread.h"
#include "server/dde/tests/fake_dde_project.h"

namespace {

using nx::dde::CDdeServer;
using nx::dde::CDdeServerThread;
using nx::dde::testing::FakeDdeProject;
using nx::dde::testing::PeerThread;

constexpr int kItems = 2000;
constexpr const char16_t* kService = u"nexdde";

// Registered during static initialisation, so the default service name can be looked up before the
// benchmark builds its server thread object.
constexpr nx::resources::StringEntry kStrings[] = {{CDdeServerThread::kDefaultServiceNameId, kService}};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

// Only ever grows, across iterations too; waits are therefore set relative to its current value.
// Relaxed order is enough because no other data is published through it.
std::atomic<std::size_t> g_updates{0};

// Counts an update without reading its data and acknowledges it with DDE_FACK. Any other
// transaction gets a null result.
HDDEDATA ClientCallback(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
  if (type != XTYP_ADVDATA) return nullptr;
  g_updates.fetch_add(1, std::memory_order_relaxed);
  return reinterpret_cast<HDDEDATA>(static_cast<std::uintptr_t>(DDE_FACK));
}

std::u16string ItemName(int number) {
  const std::string name = "T" + std::to_string(number);
  return {name.begin(), name.end()};
}

void BM_AdviseUpdatesOfOneConversation(benchmark::State& state) {
  FakeDdeProject project;
  std::vector<CString> itemIds;
  for (int i = 0; i < kItems; ++i) {
    itemIds.emplace_back(ItemName(i).c_str());
    project.AddItemId(itemIds.back(), i);
  }
  CDdeServerThread host(project);  // the server's host; its own server stays stopped
  host.Stop(false);
  PeerThread serverThread;
  std::unique_ptr<CDdeServer> server;
  // DDEML ties an instance to the thread that initialised it, so the server is made, swept and
  // destroyed through this one thread.
  serverThread.Run([&] {
    server = std::make_unique<CDdeServer>(host, kService);
    server->Start({});
  });

  // The instance identifier must be zero on entry, which asks DDEML for a new instance instead of
  // reinitialising an existing one.
  DWORD client = 0;
  DdeInitializeW(&client, &ClientCallback, APPCMD_CLIENTONLY, 0);
  const HSZ service = DdeCreateStringHandleW(client, kService, CP_WINUNICODE);
  const HSZ topic = DdeCreateStringHandleW(client, CDdeServer::kDataTopic, CP_WINUNICODE);
  const HCONV conversation = DdeConnect(client, service, topic, nullptr);
  for (int i = 0; i < kItems; ++i) {
    const HSZ item = DdeCreateStringHandleW(client, ItemName(i).c_str(), CP_WINUNICODE);
    DWORD status = 0;
    // Without XTYPF_NODATA this is a hot link: the data itself comes with each update. A refusal
    // ends the setup, and the error keeps the timed loop from running.
    if (!DdeClientTransaction(nullptr, 0, conversation, item, CF_TEXT, XTYP_ADVSTART, 5000, &status)) {
      state.SkipWithError("advise start refused");
      break;
    }
  }

  std::size_t expected = 0;
  // The first value delivered is 2,001, above all the numbers passed with the item ids (0 to
  // 1,999); later ones rise by one.
  double value = kItems;
  for (auto _ : state) {
    // The first sweeps after the advise starts send the initial values.
    value += 1;
    CValue changed;
    changed.SetDouble(value);
    for (const CString& itemId : itemIds) project.Deliver(itemId, changed);
    // Taken before this iteration's sweeps: with the counter at 4,000, the loop runs until it
    // reaches 6,000.
    expected = g_updates.load() + kItems;
    while (g_updates.load() < expected) {
      serverThread.Run([&] { server->AdviseSweep(); });
      // The client's callback runs on this thread while it pumps messages, so without this the
      // count would stand still. After at most about a millisecond another sweep follows.
      nx::dde::testing::PumpUntil([&] { return g_updates.load() >= expected; }, std::chrono::milliseconds(1));
    }
  }
  state.SetItemsProcessed(state.iterations() * kItems);

  DdeUninitialize(client);
  // The client instance is closed first; the server then goes on its own thread, while the host it
  // was built on still exists.
  serverThread.Run([&] { server.reset(); });
}
// Real time, because the sweeps run on another thread whose work this thread's CPU time would
// leave out.
BENCHMARK(BM_AdviseUpdatesOfOneConversation)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
