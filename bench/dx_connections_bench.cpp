// The OPC DX plug-in as it ships, in the application object of this process with "OPC DX" on:
// 1,000 DX connections at 100 ms whose source server is this server, each copying one memory
// tag into another; beside them the end-to-end tests' OPC group client subscribing the same
// source items at 100 ms in the same run. Real time throughout.
//
// Each iteration writes a new value to all 1,000 source items in one synchronous write and
// waits until the group client's data callback has seen every new value and until every
// target tag holds it. The targets are watched by a second group client of 10 ms, so the DX
// connections' time includes up to one such update more. Values per second of each is 1,000
// over its time from the end of the write; "ratio" is the DX connections' values per second
// over the group client's, over all iterations (below 1: the DX connections are slower).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "platform/opc/opc_dx.h"
#include "platform/paths/paths.h"
#include "tests/end_to_end/dx_configuration.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/end_to_end/opc_group_client.h"
#include "tests/support/pump_until.h"

namespace {

using namespace std::chrono_literals;
using nx::app::test::InProcessServer;
using nx::app::test::OpcGroupClient;
using nx::app::test::ProgramFolder;
using nx::sync::testing::PumpMessagesUntil;
using Clock = std::chrono::steady_clock;

constexpr int kConnections = 1000;
constexpr DWORD kRateMs = 100;
constexpr DWORD kWatchRateMs = 10;

std::u16string Text(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Counts, for one group client, the items that brought the value waited for, and when the
// last of them did.
class Arrivals {
 public:
  explicit Arrivals(int count) : m_count(count), m_seen(std::make_unique<std::atomic<int>[]>(count)) {}
  void Expect(int value) {
    m_value = value;
    m_matched = 0;
  }
  void Changed(DWORD count, const OPCHANDLE* handles, const VARIANT* values) {
    const int value = m_value.load();
    for (DWORD i = 0; i < count; ++i) {
      const OPCHANDLE place = handles[i] - 1;
      if (place >= static_cast<OPCHANDLE>(m_count) || values[i].vt != VT_UI1 || values[i].bVal != value) continue;
      if (m_seen[place].exchange(value) != value && ++m_matched == m_count) m_done = Clock::now();
    }
  }
  bool All() const { return m_matched.load() == m_count; }
  Clock::time_point Done() const { return m_done.load(); }

 private:
  const int m_count;
  std::unique_ptr<std::atomic<int>[]> m_seen;
  std::atomic<int> m_value{0};
  std::atomic<int> m_matched{0};
  std::atomic<Clock::time_point> m_done{};
};

// The server with the DX connections, the group client on their sources and the watcher of
// their targets, made once.
class Rig {
 public:
  Rig() {
    if (!m_server->started || !m_server->app.IsReady()) {
      m_error = "the server did not start";
      return;
    }
    const CLSID clsid = m_server->app.GetAppClsid();
    for (int i = 0; i < kConnections; ++i) {
      // Bytes, so that the memory device makes the tags as the group clients add them; the
      // targets exist before the DX connections name them.
      m_sources.push_back(u"Memory.Setpoints.D" + Text(std::to_string(i)) + u"@Byte");
      m_targets.push_back(u"Memory.Setpoints.D" + Text(std::to_string(kConnections + i)) + u"@Byte");
    }
    m_client = std::make_unique<OpcGroupClient>(clsid, kRateMs);
    m_watcher = std::make_unique<OpcGroupClient>(clsid, kWatchRateMs);
    std::vector<OpcGroupClient::Item> sources;
    std::vector<OpcGroupClient::Item> targets;
    for (int i = 0; i < kConnections; ++i) {
      sources.push_back({m_sources[static_cast<std::size_t>(i)].c_str()});
      targets.push_back({m_targets[static_cast<std::size_t>(i)].c_str()});
    }
    m_handles = m_client->AddItems(sources);
    if (m_handles.size() != static_cast<std::size_t>(kConnections) ||
        m_watcher->AddItems(targets).size() != static_cast<std::size_t>(kConnections) ||
        !m_client->AdviseChanges([this](DWORD count, const OPCHANDLE* handles, const VARIANT* values) {
          m_clientArrivals.Changed(count, handles, values);
        }) ||
        !m_watcher->AdviseChanges([this](DWORD count, const OPCHANDLE* handles, const VARIANT* values) {
          m_targetArrivals.Changed(count, handles, values);
        })) {
      m_error = "the group clients have no items";
      return;
    }
    if (!Configure(clsid)) return;
    // The source servers subscribe the connections on their next passes.
    if (!Wave(nullptr, nullptr, 60s)) m_error = "the first values did not reach every target";
  }
  ~Rig() {
    m_watcher.reset();
    m_client.reset();
    m_config.Reset();
    m_server.reset();
  }

  const std::string& Error() const { return m_error; }

  // Writes the next value to every source item; false when it did not reach the group client
  // and every target in time.
  bool Wave(Clock::duration* client, Clock::duration* dx, std::chrono::milliseconds limit = 30s) {
    const int value = m_value = m_value % 250 + 1;
    m_clientArrivals.Expect(value);
    m_targetArrivals.Expect(value);
    VARIANT next{};
    next.vt = VT_UI1;
    next.bVal = static_cast<BYTE>(value);
    const std::vector<VARIANT> values(kConnections, next);
    if (FAILED(m_client->Write(m_handles, values))) return false;
    const Clock::time_point written = Clock::now();
    if (!PumpMessagesUntil([&] { return m_clientArrivals.All() && m_targetArrivals.All(); }, limit)) return false;
    if (client != nullptr) *client = m_clientArrivals.Done() - written;
    if (dx != nullptr) *dx = m_targetArrivals.Done() - written;
    return true;
  }

 private:
  // This server as a source server and the DX connections, through the server's OPC object as
  // a DX configuration client sets them up.
  bool Configure(const CLSID& clsid) {
    nx::com::ComPtr<IOPCServer> opc;
    if (CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IOPCServer, opc.ReceiveVoid()) != S_OK ||
        opc->QueryInterface(IID_IOPCConfiguration, m_config.ReceiveVoid()) != S_OK) {
      m_error = "the server has no OPC DX configuration interface";
      return false;
    }
    std::u16string serverName = u"This";
    if (FAILED(nx::app::test::AddSourceServer(*m_config.Get(), serverName, nx::app::test::LocalServerUrl(clsid)))) {
      m_error = "the source server was refused";
      return false;
    }

    std::u16string path = u"/Bench";
    LPWSTR paths[] = {path.data()};
    std::vector<std::u16string> names;
    std::vector<OpcDxConnection> connections(kConnections);
    for (int i = 0; i < kConnections; ++i) {
      names.push_back(u"C" + Text(std::to_string(i)));
    }
    for (int i = 0; i < kConnections; ++i) {
      const auto at = static_cast<std::size_t>(i);
      OpcDxConnection& connection = connections[at];
      connection.dwMask = OpcDxMask_Name | OpcDxMask_BrowsePaths | OpcDxMask_TargetItemName |
                          OpcDxMask_SourceServerName | OpcDxMask_SourceItemName | OpcDxMask_UpdateRate |
                          OpcDxMask_DefaultSourceItemConnected | OpcDxMask_DefaultTargetItemConnected;
      connection.szName = names[at].data();
      connection.dwBrowsePathCount = 1;
      connection.pszBrowsePaths = paths;
      connection.szTargetItemName = m_targets[at].data();
      connection.szSourceServerName = serverName.data();
      connection.szSourceItemName = m_sources[at].data();
      connection.dwUpdateRate = kRateMs;
      connection.bDefaultSourceItemConnected = TRUE;
      connection.bDefaultTargetItemConnected = TRUE;
    }
    OpcDxGeneralResponse response{};
    const HRESULT added = m_config->AddDXConnections(kConnections, connections.data(), &response);
    HRESULT first = S_OK;
    if (!nx::app::test::TakeResponse(response, &first) || added != S_OK) {
      char text[80];
      snprintf(text, sizeof text, "the DX connections were refused: call 0x%08X, first entry 0x%08X",
               static_cast<unsigned>(added), static_cast<unsigned>(first));
      m_error = text;
      return false;
    }
    return true;
  }

  ProgramFolder m_folder{true, "[OPC DX]\nEnabled=1\n"};
  nx::paths::ScopedProgramFolder m_programFolder{nx::paths::FromOs(m_folder.Path().string())};
  std::unique_ptr<InProcessServer> m_server = std::make_unique<InProcessServer>(
      std::vector<std::string>{nx::app::test::CopyDefaultProject(m_folder, "dx.opf").string()});
  nx::com::ComPtr<IOPCConfiguration> m_config;
  std::unique_ptr<OpcGroupClient> m_client;
  std::unique_ptr<OpcGroupClient> m_watcher;
  std::vector<std::u16string> m_sources;
  std::vector<std::u16string> m_targets;
  std::vector<OPCHANDLE> m_handles;
  Arrivals m_clientArrivals{kConnections};
  Arrivals m_targetArrivals{kConnections};
  int m_value = 0;
  std::string m_error;
};

// The rig is made once, in the one run of the benchmark (its iterations are fixed).
void BM_DxConnectionValues(benchmark::State& state) {
  Rig rig;
  if (!rig.Error().empty()) return state.SkipWithError(rig.Error().c_str());
  Clock::duration client{};
  Clock::duration dx{};
  for (auto _ : state) {
    Clock::duration waveClient{};
    Clock::duration waveDx{};
    if (!rig.Wave(&waveClient, &waveDx)) return state.SkipWithError("a wave did not arrive");
    client += waveClient;
    dx += waveDx;
  }
  const double total = kConnections * static_cast<double>(state.iterations());
  const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  state.counters["dx_values_per_s"] = total / seconds(dx);
  state.counters["client_values_per_s"] = total / seconds(client);
  state.counters["ratio"] = seconds(client) / seconds(dx);
}

BENCHMARK(BM_DxConnectionValues)->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
