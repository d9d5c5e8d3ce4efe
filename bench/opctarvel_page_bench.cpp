// The OPC test client in the server's process on a project of 10,000 simulator tags that count
// up every 100 ms (10 devices of 1,000), the release build's parts linked into a program
// folder of its own.
//   AutoBuildTenThousandTags: the client's auto-build of the project (browse, 10,000 items in
//     groups of their devices), in seconds.
//   ChangesShownInThePage: the client's window open with one group of 1,000 items shown and
//     every item of the 10,000 at 100 ms; chromium shows the server's page
//     (opctarvel_page_probe.mjs) for ten seconds. Reports the process's CPU time per data
//     change the client took in (the server's scans, groups and callbacks, the client and
//     the page's renderer), and the page's redraw time of the item list, median and p90, from
//     the server's message to the frame that shows it; "rows_drawn" against "list_rows" shows
//     that only the visible rows are drawn.
// The second is skipped (with the reason) where node, chromium or puppeteer-core is missing.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench/bench_program_folder.h"
#include "platform/paths/paths.h"
#include "platform/ui/message_pump.h"
#include "server/runtime/app/server_app.h"
#include "tests/end_to_end/generated_project.h"
#include "tools/opctarvel/app/tarvel_app.h"
#include "tools/opctarvel/core/auto_build.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr UINT kProgIdText = 20014;

// A program folder with the release build's parts and the project, the server on it.
class BenchServer {
 public:
  BenchServer() {
    const fs::path project = m_folder.Program() / "projects/counters.xml";
    nx::app::test::WriteGeneratedProject(project, nx::app::test::GeneratedTags::kRisingCounters, 10, 1000, 100);
    m_programFolder = std::make_unique<nx::paths::ScopedProgramFolder>(nx::paths::FromOs(m_folder.Program().string()));
    m_project = project.string();
    char* arguments[] = {m_project.data()};
    m_app.SetArguments(arguments);
    m_started = m_app.InitInstance() != FALSE;
  }
  ~BenchServer() {
    if (m_started) {
      m_app.SignalServiceStop();
      m_app.Run();
    } else {
      m_app.ExitInstance();
    }
    m_programFolder.reset();
  }
  bool Started() const { return m_started; }
  std::u16string ProgId() const { return std::u16string(std::u16string_view(m_app.LoadText(kProgIdText))); }

  nx::app::CServerApp& App() { return m_app; }

 private:
  BenchProgramFolder m_folder{"nx-tarvel-"};
  nx::app::CServerApp m_app;
  std::string m_project;
  std::unique_ptr<nx::paths::ScopedProgramFolder> m_programFolder;
  bool m_started = false;
};

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Every value the client's groups took in so far.
double ChangesTaken(nx::opctarvel::ClientSession& session) {
  double changes = 0;
  for (const auto& connection : session.Connections()) {
    for (const auto& group : connection->Groups()) {
      for (std::size_t row = 0; row < group->Items().Count(); ++row) {
        nx::opctarvel::ItemRecord record;
        if (group->Items().Row(row, record)) changes += record.updateCount;
      }
    }
  }
  return changes;
}

void AutoBuildTenThousandTags(benchmark::State& state) {
  BenchServer server;
  if (!server.Started()) {
    state.SkipWithError("the server did not start");
    return;
  }
  int items = 0;
  for (auto _ : state) {
    nx::opctarvel::ClientSession session;
    HRESULT error = S_OK;
    nx::opctarvel::ServerConnection* connection = session.Connect(server.ProgId(), error);
    if (connection == nullptr) {
      state.SkipWithError("the client could not connect");
      return;
    }
    const auto start = Clock::now();
    items = nx::opctarvel::AutoBuild(*connection).items;
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["items"] = items;
}
BENCHMARK(AutoBuildTenThousandTags)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

// The probe's one line, read by a thread of its own while this thread serves the windows.
struct ProbeRun {
  std::atomic<bool> done{false};
  std::string line;
  std::thread reader;
  int status = -1;
  explicit ProbeRun(const std::string& command) {
    reader = std::thread([this, command] {
      std::FILE* pipe = ::popen(command.c_str(), "r");
      char buffer[512];
      while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        if (std::string(buffer).rfind("redraws ", 0) == 0) line = buffer;
      }
      if (pipe != nullptr) status = ::pclose(pipe);
      done = true;
    });
  }
  ~ProbeRun() {
    if (reader.joinable()) reader.join();
  }
};

void ChangesShownInThePage(benchmark::State& state) {
  BenchServer server;
  if (!server.Started()) {
    state.SkipWithError("the server did not start");
    return;
  }
  nx::opctarvel::CTarvelApp client;
  if (!client.InitInstance(std::vector<std::u16string>{u"-autobuild=" + server.ProgId()}, false)) {
    state.SkipWithError("the client did not open");
    return;
  }
  // The first device's group shown.
  auto& connection = *client.Session().Connections().front();
  for (const auto& group : connection.Groups()) {
    if (group->Settings().name == u"Simulator.Bank0") client.GetMainWnd()->Tree().Select(&connection, group.get());
  }
  for (auto _ : state) {
    const double cpuBefore = ProcessCpuSeconds();
    const double changesBefore = ChangesTaken(client.Session());
    ProbeRun probe(std::string(NX_NODE) + " " + NX_PAGE_PROBE + " " + server.App().GetPageAddress() + " 10");
    while (!probe.done) {
      nx::ui::PumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    probe.reader.join();
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    const double changes = ChangesTaken(client.Session()) - changesBefore;
    int count = 0;
    double median = 0;
    double p90 = 0;
    int rowsDrawn = 0;
    int listRows = 0;
    if (std::sscanf(probe.line.c_str(), "redraws %d %lf %lf %d %d", &count, &median, &p90, &rowsDrawn, &listRows) !=
        5) {
      state.SkipWithError("the page did not report (node, chromium or puppeteer-core missing?)");
      break;
    }
    state.SetIterationTime(cpu);
    state.counters["cpu_us_per_change"] = changes > 0 ? cpu * 1e6 / changes : 0;
    state.counters["changes"] = changes;
    state.counters["redraws"] = count;
    state.counters["redraw_median_ms"] = median;
    state.counters["redraw_p90_ms"] = p90;
    state.counters["rows_drawn"] = rowsDrawn;
    state.counters["list_rows"] = listRows;
  }
  client.ExitInstance();
}
BENCHMARK(ChangesShownInThePage)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
