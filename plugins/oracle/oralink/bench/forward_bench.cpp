// Tag notifications per second through a MOC item's OnUpdate from 8 threads, and the same
// values handed to vextupdateitems directly, in one run: the ratio is what the connector's
// copy, quality check and rate limit cost. The connection's database is out of reach, so
// the layer keeps the values for its store-and-forward file; the wall clock moves half a
// second at every reading, so that no value is dropped by the rate limit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/paths/paths.h"
#include "platform/win/clock.h"
#include "plugins/oracle/oraiface/vext.h"
#include "plugins/oracle/oralink/oracle_plugin.h"

namespace nx::oralink {
namespace {

constexpr int kThreads = 8;

// Half a second later at every reading.
class RacingClock final : public nx::win::WallClock {
 public:
  ULONGLONG Now() const override { return m_now.fetch_add(5'000'000) + 5'000'000; }

 private:
  mutable std::atomic<ULONGLONG> m_now{134'116'992'000'000'000ULL};
};

// Attaches every item and knows no complex tag.
class AcceptingHost final : public IOracleHostCallback {
 public:
  BOOL BrowseItem(HWND, CString*) override { return FALSE; }
  BOOL GetItemInfo(const WCHAR*, VARTYPE*, BOOL*) override { return FALSE; }
  BOOL AddItem(CItem*, const WCHAR*, VARTYPE* type, DWORD*, BOOL* rejected, CString*) override {
    *type = VT_R8;
    *rejected = FALSE;
    return TRUE;
  }
  BOOL ReleaseItem(CItem*) override { return TRUE; }
  BOOL ActivateItem(CItem*, BOOL) override { return TRUE; }
  BOOL IsComputedTagItem(CItem*) override { return FALSE; }
  BOOL GetComplexTagElements(CItem*, CStringArray*) override { return FALSE; }
  void ShowHelp(HWND, UINT, DWORD) override {}
  void LogEvent(int, const WCHAR*) override {}
};

struct Rig {
  Rig() : folder(std::filesystem::temp_directory_path() / ("oralink-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder / "plugins");
    std::ofstream(folder / "odbcinst.ini")
        << "[PostgreSQL Unicode]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\n";
    std::ofstream(folder / "odbc.ini")
        << "[deadpg]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=1\nDatabase=x\n";
    ::setenv("ODBCSYSINI", folder.string().c_str(), 1);
    plugin.SetModulePath(nx::paths::FromOs((folder / "plugins" / "oralink.dll").string()));
    plugin.Initialize(&host, u"\\\\BENCH\\Server\\");
    auto* connection = new CHubConnection();
    connection->SetName(u"Line");
    connection->SetUserName(u"postgres");
    connection->SetConnectionString(u"deadpg");
    connection->SetGoodUpdatesOnly(false);
    plugin.AddObject(nullptr, connection, true);
    for (int i = 0; i < kThreads; ++i) {
      auto* item = new CHubItem();
      item->SetName(CString(u"Line1.Tag") + CString(std::to_string(i).c_str()));
      plugin.AddObject(connection, item, true);
      items.push_back(item);
    }
    plugin.Connections().Tick(false);
    database = connection->GetDatabaseHandle();
    itemHandles.resize(kThreads);
  }
  ~Rig() {
    plugin.Connections().Tick(true);
    plugin.Uninitialize();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder;
  RacingClock clock;
  nx::win::ScopedWallClock clockScope{clock};
  AcceptingHost host;
  COraclePlugin plugin{nullptr};
  std::vector<CHubItem*> items;
  std::vector<uint32_t> itemHandles;
  uint32_t database = 0;
};

Rig* TheRig() {
  static Rig* rig = new Rig();  // kept to the process's end: its layer's workers outlive main
  return rig;
}

VARIANT Real(double value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = value;
  return v;
}

void ThroughOnUpdate(benchmark::State& state) {
  Rig* rig = TheRig();
  CHubItem* item = rig->items[static_cast<size_t>(state.thread_index())];
  const WORD quality = 0xC0;
  const FILETIME time{1, 2};
  double value = 0;
  for (auto _ : state) item->ClientItem().OnUpdate(Real(++value), &quality, &time);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ThroughOnUpdate)->Threads(kThreads)->UseRealTime();

void DirectToTheLayer(benchmark::State& state) {
  Rig* rig = TheRig();
  // The item's handle, as its registration got it: the layer numbers items in order.
  const uint32_t handle = static_cast<uint32_t>(state.thread_index());
  double value = 0;
  for (auto _ : state) {
    vextitemvalue record{};
    record.itemHandle = handle;
    record.value = Real(++value);
    record.quality = 0xC0;
    record.timestamp = FILETIME{1, 2};
    vextupdateitems(false, 1, &record, 1, &rig->database);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DirectToTheLayer)->Threads(kThreads)->UseRealTime();

}  // namespace
}  // namespace nx::oralink
