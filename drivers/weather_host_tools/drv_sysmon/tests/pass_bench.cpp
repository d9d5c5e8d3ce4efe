// The system monitor module as it ships, in the driver test host: how long one pass of 100
// Process counters takes while about 1,000 processes run, from the moment the tags fall due to
// the last value (the pass's two samples, 250 ms apart, included). Each counter names one of
// the 1,000 processes, so that finding it walks the process list.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "drivers/weather_host_tools/drv_sysmon/device_prop.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;

constexpr int kProcesses = 1000;
constexpr int kCounters = 100;

// Processes of one name of the benchmark's own, running while the object lives.
class SleepingProcesses {
 public:
  explicit SleepingProcesses(int count)
      : m_link(fs::temp_directory_path() / ("nxsysb" + std::to_string(getpid() % 100000))) {
    fs::remove(m_link);
    fs::create_symlink("/bin/sleep", m_link);
    const std::string path = m_link.string();
    for (int i = 0; i < count; ++i) {
      char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("600"), nullptr};
      pid_t pid = 0;
      if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) == 0) m_pids.push_back(pid);
    }
  }
  ~SleepingProcesses() {
    for (const pid_t pid : m_pids) kill(pid, SIGKILL);
    for (const pid_t pid : m_pids) waitpid(pid, nullptr, 0);
    fs::remove(m_link);
  }
  std::u16string Name() const {
    const std::string name = m_link.filename().string();
    return {name.begin(), name.end()};
  }

 private:
  fs::path m_link;
  std::vector<pid_t> m_pids;
};

void BM_PassOfProcessCounters(benchmark::State& state) {
  const SleepingProcesses processes(kProcesses);
  DriverHost host(NX_SYSMON_MODULE);
  host.Start();
  FakeChannel& channel = host.AddChannel(u"Channel1");
  FakeDevice& device = channel.AddDevice(u"Device1", u"N/A", 1);
  device.SetStringId(u"localhost");
  static_cast<nx::sysmon::CSysMonDeviceProp*>(device.CustomProp())->SetQuerySize(kCounters);
  host.StartChannel(channel);
  std::vector<FakeTag*> tags;
  for (int i = 0; i < kCounters; ++i) {
    const int which = i * (kProcesses / kCounters);
    const std::string index = which == 0 ? std::string() : "#" + std::to_string(which);
    const std::u16string address =
        u"Process(" + processes.Name() + std::u16string(index.begin(), index.end()) + u")\\% Processor Time";
    FakeTag& tag = device.AddTag(address.c_str(), address.c_str(), DATATYPE_DOUBLE, 1000);
    tag.readWrite = 0;
    host.AddTag(tag);
    host.StartScan(tag);
    tags.push_back(&tag);
  }
  for (FakeTag* tag : tags) tag->reports.WaitForCount(1, std::chrono::seconds(60));
  std::size_t good = 0;
  for (auto _ : state) {
    std::vector<std::size_t> seen;
    for (FakeTag* tag : tags) seen.push_back(tag->reports.Count());
    // The tick stands still between passes: every tag falls due again at once.
    host.Tick().Advance(1000);
    for (std::size_t i = 0; i < tags.size(); ++i) {
      if (!tags[i]->reports.WaitForCount(seen[i] + 1, std::chrono::seconds(60))) state.SkipWithError("no value");
    }
    for (FakeTag* tag : tags) good += tag->reports.Events().back().good ? 1 : 0;
  }
  state.counters["good_values"] = benchmark::Counter(static_cast<double>(good), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_PassOfProcessCounters)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
