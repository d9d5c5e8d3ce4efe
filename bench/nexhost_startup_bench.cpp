// The server's start-up to "ready" and its stop, with projects of 100,000 and 1,000,000 tags:
// 10 and 100 simulator channels of 100 devices with 100 registers each. The application
// object runs in this process on a program folder of its own that links the release build's
// drivers, resource file and schemas. Reports the seconds of each start (to ready: project
// loaded, channels and client interfaces started) and the CPU seconds the starting thread
// spent in it, the seconds of each stop (the runtime stopped, everything released), and the
// heap bytes the ready server holds per tag and the growth of the process's resident memory
// per tag since before the first start, as the server leaves it (the benchmark gives nothing
// back to the system itself).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_program_folder.h"
#include "platform/paths/paths.h"
#include "server/project/project.h"
#include "server/runtime/app/server_app.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDevicesPerChannel = 100;
constexpr int kTagsPerDevice = 100;

// Heap bytes in use: small blocks and large (mapped) ones.
double HeapInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

// Bytes of the process resident in memory.
double Resident() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0;
  double residentPages = 0;
  statm >> pages >> residentPages;
  return residentPages * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// CPU seconds (user and system) of the calling thread so far.
double ThreadCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_THREAD, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void WriteProject(const fs::path& file, int channels) {
  std::ofstream out(file);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<nexhost:Project xmlns:nexhost=\"http://nexhost.local/schemas/nexhost\">\n"
         "<nexhost:Title>"
      << channels * kDevicesPerChannel * kTagsPerDevice << " tags</nexhost:Title>\n<nexhost:ChannelList>\n";
  for (int c = 0; c < channels; ++c) {
    out << "<nexhost:Channel><nexhost:Name>Channel" << c << "</nexhost:Name><nexhost:Driver>Simulator</nexhost:Driver>"
        << "<nexhost:DeviceList>\n";
    for (int d = 0; d < kDevicesPerChannel; ++d) {
      out << "<nexhost:Device><nexhost:Name>Device" << d << "</nexhost:Name><nexhost:Enabled>true</nexhost:Enabled>"
          << "<nexhost:ModelInfo xmlns:drv_sim_basic=\"http://nexhost.local/schemas/drv_sim_basic\">"
          << "<drv_sim_basic:Model>16 Bit Device</drv_sim_basic:Model></nexhost:ModelInfo>"
          << "<nexhost:ID Format=\"Decimal\">" << d + 1 << "</nexhost:ID><nexhost:TagList>\n";
      for (int t = 0; t < kTagsPerDevice; ++t) {
        out << "<nexhost:Tag><nexhost:Name>Tag" << t << "</nexhost:Name><nexhost:Address>R" << 1000 + t
            << "</nexhost:Address><nexhost:DataType>Word</nexhost:DataType>"
            << "<nexhost:ReadWriteAccess>Read/Write</nexhost:ReadWriteAccess>"
            << "<nexhost:ScanRateMilliseconds>1000</nexhost:ScanRateMilliseconds></nexhost:Tag>\n";
      }
      out << "</nexhost:TagList></nexhost:Device>\n";
    }
    out << "</nexhost:DeviceList></nexhost:Channel>\n";
  }
  out << "</nexhost:ChannelList>\n<nexhost:PlugInList/>\n</nexhost:Project>\n";
}

// A program folder with the release build's parts and the project.
class BenchFolder : public BenchProgramFolder {
 public:
  explicit BenchFolder(int channels) : BenchProgramFolder("nx-startup-") { WriteProject(Project(), channels); }
  fs::path Project() const { return Program() / "projects/bench_tags.xml"; }
};

void BM_StartToReadyAndStop(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  const int tags = channels * kDevicesPerChannel * kTagsPerDevice;
  BenchFolder folder(channels);
  nx::paths::ScopedProgramFolder programFolder(nx::paths::FromOs(folder.Program().string()));
  std::string project = folder.Project().string();
  double startSeconds = 0;
  double startCpuSeconds = 0;
  double stopSeconds = 0;
  double heldBytes = 0;
  double residentBytes = 0;
  // Each start's memory counts from before the first: a start after a stop reuses what the
  // process kept of the one before.
  const double residentBefore = Resident();
  for (auto _ : state) {
    const double heapBefore = HeapInUse();
    const double cpuBefore = ThreadCpuSeconds();
    const auto begin = std::chrono::steady_clock::now();
    nx::app::CServerApp app;
    char* arguments[] = {project.data()};
    app.SetArguments(arguments);
    if (!app.InitInstance()) {
      app.ExitInstance();
      state.SkipWithError("the server did not start");
      return;
    }
    const auto ready = std::chrono::steady_clock::now();
    startCpuSeconds += ThreadCpuSeconds() - cpuBefore;
    heldBytes += HeapInUse() - heapBefore;
    residentBytes += Resident() - residentBefore;
    const auto stopping = std::chrono::steady_clock::now();
    if (std::u16string(static_cast<const WCHAR*>(app.GetProject().GetPath())).find(u"bench_tags") ==
        std::u16string::npos) {
      state.SkipWithError("the project did not load");
    }
    app.SignalServiceStop();
    app.Run();
    const auto stopped = std::chrono::steady_clock::now();
    startSeconds += std::chrono::duration<double>(ready - begin).count();
    stopSeconds += std::chrono::duration<double>(stopped - stopping).count();
    state.SetIterationTime(std::chrono::duration<double>((ready - begin) + (stopped - stopping)).count());
  }
  state.counters["start_s"] = benchmark::Counter(startSeconds, benchmark::Counter::kAvgIterations);
  state.counters["start_cpu_s"] = benchmark::Counter(startCpuSeconds, benchmark::Counter::kAvgIterations);
  state.counters["stop_s"] = benchmark::Counter(stopSeconds, benchmark::Counter::kAvgIterations);
  state.counters["heap_bytes_per_tag"] = benchmark::Counter(heldBytes / tags, benchmark::Counter::kAvgIterations);
  state.counters["resident_bytes_per_tag"] =
      benchmark::Counter(residentBytes / tags, benchmark::Counter::kAvgIterations);
  state.counters["tags"] = tags;
}
BENCHMARK(BM_StartToReadyAndStop)
    ->ArgName("channels")
    ->Arg(10)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_StartToReadyAndStop)
    ->ArgName("channels")
    ->Arg(100)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
