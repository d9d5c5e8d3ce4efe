// Client items attached and released through the project from 8 threads: 100,000 items over
// 1,000 devices (10 channels of 100 devices), two items on each client tag, on the stand-in
// driver module that takes every tag. Reports items per second (one attach and one release
// each).
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/item.h"
#include "platform/resources/library.h"
#include "server/composition/server_hooks.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/project/project.h"

namespace {

constexpr int kChannels = 10;
constexpr int kDevicesPerChannel = 100;
constexpr int kThreads = 8;
// Must divide evenly by the threads and by the devices: 12,500 items per thread, 100 per device.
constexpr int kItems = 100'000;
constexpr int kItemsPerDevice = kItems / (kChannels * kDevicesPerChannel);

// The callbacks do nothing, so that the time measured is the project's and not the client's.
class QuietItem final : public CItem {
 public:
  void OnUpdate(const VARIANT&, const WORD*, const FILETIME*) override {}
  void OnInvalidate(WORD, const FILETIME*) override {}
  void OnWriteComplete(int, DWORD) override {}
};

class QuietLog final : public nx::model::host::EventLog {
 public:
  void AddEvent(int, const WCHAR*, const WCHAR*) override {}
};

class BenchSettings final : public nx::model::host::Settings {
 public:
  DWORD GetResolverCacheSeconds() override { return 30; }
  WCHAR GetCsvDelimiter() override { return u','; }
};

// The project with its started channels on the stand-in driver.
class BenchProject {
 public:
  // The module is loaded by handle as well as through the driver object, because the handle is
  // needed to look up the fixture's own exports. The release switch is set before any item is
  // attached.
  BenchProject() : m_module(LoadLibrary(NX_TAG_FIXTURE_MODULE)), m_driver(NX_TAG_FIXTURE_MODULE) {
    // Client tags go when the driver gives them back.
    reinterpret_cast<void (*)(int)>(GetProcAddress(m_module, "TagFixtureSetReleaseOnRemove"))(1);
    m_driver.LoadDriver();
    m_driver.LoadDriver();
    for (int c = 0; c < kChannels; ++c) {
      auto* channel = new CChannel();
      CString name;
      name.Format(u"Channel%d", c);
      channel->SetName(name);
      channel->SetDriver(&m_driver);
      project.GetChannelTable().Add(channel);
      for (int d = 0; d < kDevicesPerChannel; ++d) {
        auto* device = new CDevice(&m_driver);
        name.Format(u"Device%d", d);
        device->SetName(name);
        channel->GetDeviceTable()->Add(device);
      }
    }
    // Comes last, when all the channels and devices are in their tables.
    project.Start();
  }
  // The project must be emptied here and not left to its own destructor: `m_driver` is declared
  // after it and so is destroyed first, while the channels still point to it.
  ~BenchProject() {
    project.Stop();
    project.Reset();
    FreeLibrary(m_module);
  }
  // Forgets what the stand-in driver recorded.
  void ForgetDriverCalls() {
    // The text is dropped. Called between iterations, so that the record of one run is not carried
    // into the next.
    char buffer[16];
    reinterpret_cast<void (*)(char*, int)>(GetProcAddress(m_module, "TagFixtureTakeCalls"))(buffer, sizeof buffer);
  }

  QuietLog log;
  BenchSettings settings;
  // Holds pointers to the log and the settings, so it is declared after both. The project follows
  // it, and so is built with the hooks in place and destroyed before they go.
  nx::composition::ScopedServerHooks hooks{{.runtime = {nullptr, &log, &settings}}};
  CProject project;

 private:
  HMODULE m_module;
  CDriver m_driver;
};

// Item IDs of one thread's share: every device of its channels, two items per address.
std::vector<CString> ItemIdsOf(int thread) {
  std::vector<CString> ids;
  // Deals the items out in turn: thread 3 takes 3, 11, 19 and so on. Each thread thus passes
  // through all the channels, and the threads work on the same devices at about the same time.
  for (int item = thread; item < kItems; item += kThreads) {
    const int device = item / kItemsPerDevice;
    CString id;
    // Item 12345 is on device 123, so Channel1.Device23, and 45 / 2 gives R22. Item 12344 gives
    // the same ID but belongs to thread 0 instead of 1: the two items of a tag come from different
    // threads.
    id.Format(u"Channel%d.Device%d.R%d", device / kDevicesPerChannel, device % kDevicesPerChannel,
              (item % kItemsPerDevice) / 2);
    ids.push_back(id);
  }
  return ids;
}

void BM_AttachAndRelease(benchmark::State& state) {
  BenchProject bench;
  std::vector<std::vector<CString>> ids;
  for (int t = 0; t < kThreads; ++t) ids.push_back(ItemIdsOf(t));
  std::vector<std::vector<QuietItem>> items(kThreads);
  // Created at full size and not resized later, because the project is given the address of each
  // item.
  for (auto& share : items) share = std::vector<QuietItem>(kItems / kThreads);
  std::size_t failures = 0;
  for (auto _ : state) {
    // Each thread writes only its own slot, so no lock is needed; the sum is taken after the join.
    std::vector<std::size_t> failed(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (std::size_t i = 0; i < ids[t].size(); ++i) {
          // Passed by reference, so reset for each item; the answer for one must not become the
          // request for the next.
          DATATYPE type = DATATYPE_DEFAULT;
          int writable = 1, complex = 0;
          if (!bench.project.ResolveItem(ids[t][i], type, writable, 0, complex, &items[t][i])) ++failed[t];
        }
        // A thread releases when its own share is attached, without waiting for the others, so
        // attaches and releases can overlap.
        for (auto& item : items[t]) bench.project.ReleaseItem(&item);
      });
    }
    for (auto& thread : threads) thread.join();
    for (std::size_t f : failed) failures += f;
    // Clearing the driver's record is housekeeping and stays out of the time; starting and joining
    // the threads is included.
    state.PauseTiming();
    bench.ForgetDriverCalls();
    state.ResumeTiming();
  }
  // A single failure voids the run, since an item that does not resolve would make the figure look
  // faster than it is.
  if (failures != 0) state.SkipWithError("items did not resolve");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kItems);
}
// The work is done on other threads, so wall time is used; the CPU time of the benchmark thread
// would miss it.
BENCHMARK(BM_AttachAndRelease)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
