// Reads of the InTouch client module as it ships, in the driver test host on a tick that follows
// real time, through the point-access wrapper in front of the point database: 1,000 integer
// points of one device on one channel, scanned at 10 ms, polled (every read a library read) and
// notified (reads answered from the newest notified value while every point changes all the
// time). Counters: reads served per second on the channel, and in notify mode the
// notifications per second the window handled.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/clients/tests/sim/intouch/point_database.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/files/memory_file.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "platform/win/clock.h"
#include "tests/sim/call_site.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;

constexpr int kPoints = 1000;
constexpr DWORD kScanRateMs = 10;
constexpr auto kWindow = std::chrono::milliseconds(500);

class RealTick final : public nx::win::TickSource {
 public:
  DWORD Now() const override {
    const auto since = std::chrono::steady_clock::now() - start_;
    return 1000 + static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }

 private:
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// A driver folder of the module and the wrapper, links to the built files.
std::u16string DriverFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path made =
        std::filesystem::temp_directory_path() / ("itclient_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(made);
    for (const auto& [name, built] :
         {std::pair{"itclient_u.dll", NX_ITCLIENT_MODULE}, std::pair{"itptacc_u.edl", NX_ITPTACC}}) {
      std::error_code ignored;
      std::filesystem::create_symlink(built, made / name, ignored);
    }
    return made;
  }();
  return nx::paths::FromOs(folder.string());
}

// The device settings record with the update mode.
std::vector<BYTE> Settings(DWORD mode) {
  using nx::tables::records::Write;
  CMemFile file;
  Write<WORD>(&file, 0);
  Write<WORD>(&file, 2);
  Write<DWORD>(&file, 0);
  WriteFileString(&file, CString());
  WriteFileString(&file, CString(u"*.csv"));
  Write<DWORD>(&file, 3);
  Write<DWORD>(&file, 1);
  Write<DWORD>(&file, mode);
  Write<DWORD>(&file, 60000);
  Write<DWORD>(&file, 1);
  return file.Detach();
}

void BM_InTouchReads(benchmark::State& state) {
  const auto mode = static_cast<DWORD>(state.range(0));
  nx::driver_test::TestRegistry registry;
  nx::driver_test::SetVendorLibraryPath(u"PTACC", nx::paths::FromOs(NX_POINT_DATABASE));
  nx::driver_test::SetVendorLibraryPath(u"WWHEAP", nx::paths::FromOs(NX_POINT_DATABASE));
  HMODULE database = LoadLibrary(nx::paths::FromOs(NX_POINT_DATABASE).c_str());
  auto* points = reinterpret_cast<nx::sim::intouch::Control* (*)()>(GetProcAddress(database, "PointDatabaseControl"))();
  auto* calls = reinterpret_cast<nx::sim::CallSite* (*)()>(GetProcAddress(database, "StandInCalls"))();
  points->Reset();
  std::vector<std::string> names;
  for (int i = 0; i < kPoints; ++i) {
    names.push_back("Point" + std::to_string(i));
    points->AddPoint(names.back(), nx::sim::intouch::PointKind::Integer);
  }
  {
    DriverHost host(nx::paths::Join(DriverFolder(), u"itclient_u.dll").c_str());
    const RealTick tick;
    const nx::win::ScopedTickSource realTime(tick);
    host.Start();
    FakeChannel& channel = host.AddChannel(u"Channel1");
    FakeDevice& device = channel.AddDevice(u"Device1", u"InTouch", 0);
    std::vector<BYTE> record = Settings(mode);
    CMemFile file(record.data(), static_cast<UINT>(record.size()));
    device.CustomProp()->Load(&file);
    std::vector<FakeTag*> tags;
    for (const std::string& name : names) {
      const std::u16string address(name.begin(), name.end());
      tags.push_back(&device.AddTag(address.c_str(), address.c_str(), DATATYPE_LONG, kScanRateMs));
    }
    host.StartChannel(channel);
    host.ScanTags(tags);
    std::atomic<bool> changing{mode == 1};
    std::thread changer([&] {
      for (double value = 1; changing.load(); ++value) {
        for (const std::string& name : names) points->SetNumber(name, value);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    double served = 0;
    double notified = 0;
    double seconds = 0;
    for (auto _ : state) {
      for (FakeTag* tag : tags) tag->reports.Clear();
      const std::size_t asked = calls->Count("PtAccGetExtraInt");
      const auto start = std::chrono::steady_clock::now();
      std::this_thread::sleep_for(kWindow);
      for (FakeTag* tag : tags)
        served += static_cast<double>(tag->reports.CountIf([](const auto& r) { return r.good; }));
      notified += static_cast<double>(calls->Count("PtAccGetExtraInt") - asked);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    changing = false;
    changer.join();
    state.counters["reads_per_s"] = served / seconds;
    if (mode == 1) state.counters["notifications_per_s"] = notified / seconds;
    for (FakeTag* tag : tags) host.StopScan(*tag);
  }
  FreeLibrary(database);
}
BENCHMARK(BM_InTouchReads)
    ->ArgName("notify")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
