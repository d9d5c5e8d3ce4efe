// The server's start-up to "ready" and its stop, with a project of 100,000 tags: 10 simulator
// channels of 100 devices with 100 registers each. The application object runs in this
// process on a program folder of its own that links the release build's drivers, resource
// file and schemas. Reports the seconds of each start (to ready: project loaded, channels and
// client interfaces started) and of each stop (the runtime stopped, everything released).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/paths/paths.h"
#include "server/project/project.h"
#include "server/runtime/app/server_app.h"

namespace {

namespace fs = std::filesystem;

constexpr int kChannels = 10;
constexpr int kDevicesPerChannel = 100;
constexpr int kTagsPerDevice = 100;

void WriteProject(const fs::path& file) {
  std::ofstream out(file);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<nexhost:Project xmlns:nexhost=\"http://nexhost.local/schemas/nexhost\">\n"
         "<nexhost:Title>100000 tags</nexhost:Title>\n<nexhost:ChannelList>\n";
  for (int c = 0; c < kChannels; ++c) {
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
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "nx-startup-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    m_root = pattern;
    fs::create_directories(m_root / "bin/projects");
    fs::create_directories(m_root / "run");
    for (const fs::directory_entry& entry : fs::directory_iterator(NX_PROGRAM_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".so") || name.ends_with(".dll") || name == "drivers" || name == "plugins" ||
          name == "schemas" || name == "web") {
        fs::create_symlink(entry.path(), m_root / "bin" / name);
      }
    }
    const std::string ini = fs::read_symlink("/proc/self/exe").stem().string() + ".ini";
    std::ofstream(m_root / "bin" / ini) << "[Web]\nPort=0\n";
    WriteProject(Project());
    ::setenv("XDG_RUNTIME_DIR", (m_root / "run").c_str(), 1);
  }
  ~BenchFolder() {
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }
  fs::path Program() const { return m_root / "bin"; }
  fs::path Project() const { return m_root / "bin/projects/tags100k.xml"; }

 private:
  fs::path m_root;
};

void BM_StartToReadyAndStop(benchmark::State& state) {
  BenchFolder folder;
  nx::paths::ScopedProgramFolder programFolder(nx::paths::FromOs(folder.Program().string()));
  std::string project = folder.Project().string();
  double startSeconds = 0;
  double stopSeconds = 0;
  for (auto _ : state) {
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
    if (std::u16string(static_cast<const WCHAR*>(app.GetProject().GetPath())).find(u"tags100k") ==
        std::u16string::npos) {
      state.SkipWithError("the project did not load");
    }
    app.SignalServiceStop();
    app.Run();
    const auto stopped = std::chrono::steady_clock::now();
    startSeconds += std::chrono::duration<double>(ready - begin).count();
    stopSeconds += std::chrono::duration<double>(stopped - ready).count();
    state.SetIterationTime(std::chrono::duration<double>(stopped - begin).count());
  }
  state.counters["start_s"] = benchmark::Counter(startSeconds, benchmark::Counter::kAvgIterations);
  state.counters["stop_s"] = benchmark::Counter(stopSeconds, benchmark::Counter::kAvgIterations);
  state.counters["tags"] = kChannels * kDevicesPerChannel * kTagsPerDevice;
}
BENCHMARK(BM_StartToReadyAndStop)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
