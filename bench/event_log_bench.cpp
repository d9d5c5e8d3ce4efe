// The event log under load: events per second added by 16 threads to a log file with a
// filter on (warnings switched off, so every event also goes through the filter store),
// and a random record read from a 30,000-event log, through the view's cache window and
// straight from the file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "platform/paths/paths.h"
#include "server/runtime/event_log/event_log.h"
#include "server/runtime/settings/settings_category_list.h"

namespace {

constexpr DWORD kLogEvents = 30000;

// A log opened on a fresh folder with the ini lines given.
struct LogFixture {
  std::filesystem::path folder;
  std::u16string ini;
  nx::settings::CSettingsCategoryList categories;
  std::unique_ptr<nx::eventlog::CEventLog> log;

  explicit LogFixture(const std::string& name, const std::string& lines) {
    folder = std::filesystem::temp_directory_path() / ("nx-event-log-bench-" + name + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "server.ini") << "[Event Log]\nLog File Path=" << (folder / "server.log").string() << "\n"
                                         << lines;
    ini = nx::paths::FromOs((folder / "server.ini").string());
    categories.SetIniPath(ini.c_str());
    log = std::make_unique<nx::eventlog::CEventLog>(categories);
    if (!log->Open()) throw std::runtime_error("the log does not open");
  }
  ~LogFixture() {
    log.reset();
    std::filesystem::remove_all(folder);
  }
};

LogFixture* g_adding = nullptr;

void BM_AddEventsFrom16ThreadsToAFileWithTheFilterOn(benchmark::State& state) {
  if (state.thread_index() == 0) {
    g_adding = new LogFixture("add", "Maximum Events=30000\nLog Warnings=0\n");
  }
  const DWORD type = static_cast<DWORD>(state.thread_index() % 3);
  for (auto _ : state) {
    g_adding->log->AddEvent(type, u"Operator", u"Device 'PLC1' is not responding.", u"Modbus TCP");
  }
  state.counters["events_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  if (state.thread_index() == 0) {
    delete g_adding;
    g_adding = nullptr;
  }
}
BENCHMARK(BM_AddEventsFrom16ThreadsToAFileWithTheFilterOn)->Threads(16)->UseRealTime();

void BM_RandomRecordReadFromA30000EventLog(benchmark::State& state) {
  LogFixture fixture("read", "Maximum Events=30000\n");
  for (DWORD event = 0; event < kLogEvents; ++event) {
    fixture.log->AddEvent(event % 3, u"Operator", u"Tag 'Channel1.Device1.Tag1' changed.", u"Runtime");
  }
  const bool bypassCache = state.range(0) != 0;
  std::mt19937 random(1);
  std::uniform_int_distribution<DWORD> pick(0, kLogEvents - 1);
  nx::eventlog::CEventRecord record;
  std::size_t read = 0;
  for (auto _ : state) read += fixture.log->GetRecord(pick(random), record, bypassCache) ? 1 : 0;
  if (read != static_cast<std::size_t>(state.iterations())) state.SkipWithError("a record could not be read");
  state.counters["reads_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RandomRecordReadFromA30000EventLog)->ArgName("bypass_cache")->Arg(0)->Arg(1);

}  // namespace
